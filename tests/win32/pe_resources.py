"""The resources of a Windows program file, read with the standard library
alone: the resource directory of its PE image, walked from the data
directory entry through its sections."""
import struct

RT_ICON, RT_GROUP_ICON, RT_VERSION, RT_MANIFEST = 3, 14, 16, 24


def resources(data):
    """Every resource of the PE image `data`: {(type, name): bytes}, the
    first language of each. Types and names are numbers, or strings where
    the file names them so (upper case, as the resource compiler writes
    them)."""
    pe = struct.unpack_from("<I", data, 0x3C)[0]
    if data[pe:pe + 4] != b"PE\0\0":
        raise ValueError("not a PE file")
    sections, optional_size = struct.unpack_from("<H12xH", data, pe + 6)
    optional = pe + 24
    magic = struct.unpack_from("<H", data, optional)[0]
    directories = optional + (96 if magic == 0x10B else 112)
    rsrc_rva, rsrc_size = struct.unpack_from("<II", data, directories + 2 * 8)
    if not rsrc_size:
        return {}
    table = optional + optional_size
    spans = []
    for i in range(sections):
        size, rva, raw_size, raw = struct.unpack_from("<IIII", data, table + i * 40 + 8)
        spans.append((rva, max(size, raw_size), raw))

    def offset(rva):
        for start, size, raw in spans:
            if start <= rva < start + size:
                return raw + rva - start
        raise ValueError(f"RVA {rva:#x} lies in no section")

    base = offset(rsrc_rva)

    def label(name):
        if not name & 0x80000000:
            return name
        at = base + (name & 0x7FFFFFFF)
        length = struct.unpack_from("<H", data, at)[0]
        return data[at + 2:at + 2 + 2 * length].decode("utf-16-le")

    def entries(directory):
        named, ids = struct.unpack_from("<HH", data, base + directory + 12)
        for k in range(named + ids):
            name, target = struct.unpack_from("<II", data, base + directory + 16 + 8 * k)
            yield label(name), target

    found = {}
    for kind, types in entries(0):
        if not types & 0x80000000:
            continue
        for name, languages in entries(types & 0x7FFFFFFF):
            if not languages & 0x80000000:
                continue
            for _, target in entries(languages & 0x7FFFFFFF):
                if target & 0x80000000:
                    continue
                data_rva, size = struct.unpack_from("<II", data, base + target)
                start = offset(data_rva)
                found[(kind, name)] = data[start:start + size]
                break  # the first language
    return found


def resource(data, type_id, name_id):
    """The bytes of resource `type_id`/`name_id` (any language), or None."""
    return resources(data).get((type_id, name_id))


def icon_group(found, name):
    """The frames of icon `name`: [(width, height, bits, bytes)] as its
    RT_GROUP_ICON directory lists them, each with its RT_ICON's bytes (None
    where it is missing)."""
    group = found.get((RT_GROUP_ICON, name))
    if group is None:
        return None
    reserved, kind, count = struct.unpack_from("<HHH", group, 0)
    if reserved != 0 or kind != 1:
        raise ValueError(f"icon {name}: not an icon directory")
    frames = []
    for i in range(count):
        width, height, _, _, _, bits, _, number = struct.unpack_from("<BBBBHHIH", group, 6 + 14 * i)
        frames.append((width or 256, height or 256, bits, found.get((RT_ICON, number))))
    return frames


def version_info(block):
    """A VS_VERSIONINFO resource as (fixed file info fields, {language block:
    {key: value}}, [translations])."""

    def node(at):
        length, value_length, text = struct.unpack_from("<HHH", block, at)
        end = at + 6
        while block[end:end + 2] != b"\0\0":
            end += 2
        key = block[at + 6:end].decode("utf-16-le")
        value_at = (end + 2 + 3) & ~3
        return key, length, value_length, text, value_at

    def children(start, stop):
        at = (start + 3) & ~3
        while at < stop:
            length = struct.unpack_from("<H", block, at)[0]
            if not length:
                break
            yield at
            at = (at + length + 3) & ~3

    key, length, value_length, _, value_at = node(0)
    if key != "VS_VERSION_INFO":
        raise ValueError("not a version resource")
    fixed = struct.unpack_from("<13I", block, value_at) if value_length >= 52 else None
    strings, translations = {}, []
    for child in children(value_at + value_length, length):
        name, child_length, _, _, child_value = node(child)
        if name == "StringFileInfo":
            for table in children(child_value, child + child_length):
                language, table_length, _, _, table_value = node(table)
                entries = strings.setdefault(language, {})
                for string in children(table_value, table + table_length):
                    entry, _, size, _, entry_value = node(string)
                    entries[entry] = block[entry_value:entry_value + 2 * size].decode("utf-16-le").rstrip("\0")
        elif name == "VarFileInfo":
            for var in children(child_value, child + child_length):
                var_name, _, size, _, var_value = node(var)
                if var_name == "Translation":
                    for k in range(0, size, 4):
                        translations.append(struct.unpack_from("<HH", block, var_value + k))
    return fixed, strings, translations
