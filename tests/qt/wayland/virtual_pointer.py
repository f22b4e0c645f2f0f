"""A pointer device for a compositor that has none (a headless one), made
through the wlroots virtual-pointer protocol (zwlr_virtual_pointer_v1) and
spoken in Wayland's own wire format, so that no binding is needed. Its moves
and clicks go through the compositor as a mouse's do: the compositor finds
the surface under the pointer and sends it wl_pointer events.

    with VirtualPointer(socket_path) as pointer:
        pointer.click(x, y, width, height)  # (x, y) of the layout's width x height
"""

import socket
import struct
import time

BTN_LEFT = 0x110  # linux/input-event-codes.h


class ProtocolError(Exception):
    pass


class VirtualPointer:
    DISPLAY = 1  # a client's new objects are numbered on from here, in order

    def __init__(self, path, timeout=10):
        self.path, self.timeout = path, timeout
        self.sock = None
        self.globals = {}  # interface -> (name, version)
        self.last_id = self.DISPLAY
        self.buffer = b""

    def __enter__(self):
        self.sock = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        self.sock.settimeout(self.timeout)
        self.sock.connect(self.path)
        self.registry = self.new_id()
        self.send(self.DISPLAY, 1, struct.pack("<I", self.registry))  # wl_display.get_registry
        self.roundtrip()
        for interface in ("wl_seat", "zwlr_virtual_pointer_manager_v1"):
            if interface not in self.globals:
                raise ProtocolError("the compositor offers no %s" % interface)
        seat = self.bind("wl_seat", 1)
        self.manager = self.bind("zwlr_virtual_pointer_manager_v1", 1)
        self.pointer = self.new_id()
        # create_virtual_pointer(seat, id)
        self.send(self.manager, 0, struct.pack("<II", seat, self.pointer))
        self.roundtrip()
        return self

    def __exit__(self, *exc):
        if self.sock:
            try:
                self.send(self.pointer, 8, b"")  # destroy
                self.send(self.manager, 1, b"")  # destroy
            except OSError:
                pass
            self.sock.close()
            self.sock = None
        return False

    # --- the wire --------------------------------------------------------

    def send(self, obj, opcode, args):
        self.sock.sendall(struct.pack("<II", obj, ((8 + len(args)) << 16) | opcode) + args)

    @staticmethod
    def string(text):
        data = text.encode() + b"\0"
        return struct.pack("<I", len(data)) + data + b"\0" * (-len(data) % 4)

    def new_id(self):
        self.last_id += 1
        return self.last_id

    def bind(self, interface, version):
        """A new object for the global `interface`; its id."""
        new_id = self.new_id()
        name, offered = self.globals[interface]
        version = min(version, offered)
        # wl_registry.bind(name, interface, version, id): a new id of no fixed type
        self.send(self.registry, 0, struct.pack("<I", name) + self.string(interface) + struct.pack("<II", version, new_id))
        return new_id

    def roundtrip(self):
        """Waits until the compositor has handled every request sent so far."""
        callback = self.new_id()
        self.send(self.DISPLAY, 0, struct.pack("<I", callback))  # wl_display.sync
        deadline = time.monotonic() + self.timeout
        while time.monotonic() < deadline:
            while len(self.buffer) >= 8:
                obj, word = struct.unpack_from("<II", self.buffer)
                size, opcode = word >> 16, word & 0xFFFF
                if len(self.buffer) < size:
                    break
                body, self.buffer = self.buffer[8:size], self.buffer[size:]
                if obj == self.DISPLAY and opcode == 0:  # wl_display.error
                    _, code = struct.unpack_from("<II", body)
                    length = struct.unpack_from("<I", body, 8)[0]
                    raise ProtocolError("compositor error %d: %s" % (code, body[12:12 + length - 1].decode()))
                if obj == self.registry and opcode == 0:  # wl_registry.global
                    name, length = struct.unpack_from("<II", body)
                    interface = body[8:8 + length - 1].decode()
                    version = struct.unpack_from("<I", body, 8 + length + (-length % 4))[0]
                    self.globals[interface] = (name, version)
                if obj == callback and opcode == 0:  # wl_callback.done
                    return
            chunk = self.sock.recv(65536)
            if not chunk:
                raise ProtocolError("the compositor closed the connection")
            self.buffer += chunk
        raise ProtocolError("no answer from the compositor in %d s" % self.timeout)

    # --- input -----------------------------------------------------------

    @staticmethod
    def now():
        return int(time.monotonic() * 1000) & 0xFFFFFFFF

    def move(self, x, y, width, height):
        """To (x, y) of a layout width x height (the compositor's logical pixels)."""
        self.send(self.pointer, 1, struct.pack("<IIIII", self.now(), x, y, width, height))  # motion_absolute
        self.send(self.pointer, 4, b"")  # frame
        self.roundtrip()

    def button(self, pressed, button=BTN_LEFT):
        self.send(self.pointer, 2, struct.pack("<III", self.now(), button, 1 if pressed else 0))
        self.send(self.pointer, 4, b"")
        self.roundtrip()

    def click(self, x, y, width, height):
        self.move(x, y, width, height)
        self.button(True)
        self.button(False)
