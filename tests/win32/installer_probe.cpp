// Tells, from inside Wine, what an installation left on the system, read
// the ways Windows documents: Windows Installer's product information, the
// Uninstall registry key that Apps lists, and a shortcut through the shell.
// Prints UTF-8, one "NAME VALUE" per line.
//
//   installer_probe.exe products UPGRADE_CODE   for each installed product
//                            of that upgrade code: "product {CODE}", then
//                            its name, version, publisher and icon
//   installer_probe.exe uninstall DISPLAY_NAME   for each entry of that
//                            name under the Uninstall key, in the 64-bit
//                            and the 32-bit view: "entry VIEW SUBKEY", then
//                            its DisplayName, DisplayVersion, Publisher,
//                            DisplayIcon and UninstallString, those it has
//   installer_probe.exe shortcut FILE.lnk   its target, working folder,
//                            icon and description
#include <windows.h>
#include <msi.h>
#include <objbase.h>
#include <shlobj.h>

#include <cstdio>
#include <string>

#include "utf8.h"

namespace {

void Print(const char* name, const std::wstring& value) { std::printf("%s %s\n", name, Utf8(value).c_str()); }

int Products(const wchar_t* upgrade_code) {
  wchar_t product[39];
  for (DWORD i = 0; MsiEnumRelatedProductsW(upgrade_code, 0, i, product) == ERROR_SUCCESS; ++i) {
    Print("product", product);
    for (const wchar_t* property : {INSTALLPROPERTY_INSTALLEDPRODUCTNAME, INSTALLPROPERTY_VERSIONSTRING,
                                    INSTALLPROPERTY_PUBLISHER, INSTALLPROPERTY_PRODUCTICON}) {
      wchar_t value[MAX_PATH * 2];
      DWORD size = MAX_PATH * 2;
      if (MsiGetProductInfoW(product, property, value, &size) == ERROR_SUCCESS) Print(Utf8(property).c_str(), value);
    }
  }
  return 0;
}

std::wstring StringValue(HKEY key, const wchar_t* name, bool* found) {
  wchar_t value[MAX_PATH * 2];
  DWORD size = sizeof value;
  *found = RegGetValueW(key, nullptr, name, RRF_RT_REG_SZ | RRF_RT_REG_EXPAND_SZ | RRF_NOEXPAND, nullptr, value,
                        &size) == ERROR_SUCCESS;
  return *found ? value : L"";
}

int Uninstall(const wchar_t* display_name) {
  const struct {
    const char* name;
    REGSAM view;
  } views[] = {{"64", KEY_WOW64_64KEY}, {"32", KEY_WOW64_32KEY}};
  for (const auto& view : views) {
    HKEY uninstall;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall", 0,
                      KEY_READ | view.view, &uninstall) != ERROR_SUCCESS)
      continue;
    wchar_t subkey[256];
    for (DWORD i = 0;; ++i) {
      DWORD length = 256;
      if (RegEnumKeyExW(uninstall, i, subkey, &length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
      HKEY entry;
      if (RegOpenKeyExW(uninstall, subkey, 0, KEY_READ | view.view, &entry) != ERROR_SUCCESS) continue;
      bool found = false;
      if (StringValue(entry, L"DisplayName", &found) == display_name) {
        std::printf("entry %s %s\n", view.name, Utf8(subkey).c_str());
        for (const wchar_t* name :
             {L"DisplayName", L"DisplayVersion", L"Publisher", L"DisplayIcon", L"UninstallString"}) {
          const std::wstring value = StringValue(entry, name, &found);
          if (found) Print(Utf8(name).c_str(), value);
        }
      }
      RegCloseKey(entry);
    }
    RegCloseKey(uninstall);
  }
  return 0;
}

int Shortcut(const wchar_t* file) {
  if (FAILED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))) return 2;
  IShellLinkW* link = nullptr;
  IPersistFile* persist = nullptr;
  int code = 1;
  if (SUCCEEDED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                                 reinterpret_cast<void**>(&link))) &&
      SUCCEEDED(link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&persist))) &&
      SUCCEEDED(persist->Load(file, STGM_READ))) {
    wchar_t text[MAX_PATH * 2];
    int icon = 0;
    // SLGP_RAWPATH: the path as stored, not resolved against the file
    // system, so that a wrong target shows as it is.
    if (SUCCEEDED(link->GetPath(text, MAX_PATH * 2, nullptr, SLGP_RAWPATH))) Print("target", text);
    if (SUCCEEDED(link->GetWorkingDirectory(text, MAX_PATH * 2))) Print("workdir", text);
    if (SUCCEEDED(link->GetIconLocation(text, MAX_PATH * 2, &icon))) {
      std::printf("icon %s,%d\n", Utf8(text).c_str(), icon);
    }
    if (SUCCEEDED(link->GetDescription(text, MAX_PATH * 2))) Print("description", text);
    code = 0;
  } else {
    std::fprintf(stderr, "installer_probe: %s is no shortcut the shell can read\n", Utf8(file).c_str());
  }
  if (persist) persist->Release();
  if (link) link->Release();
  CoUninitialize();
  return code;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  const std::wstring what = argc == 3 ? argv[1] : L"";
  if (what == L"products") return Products(argv[2]);
  if (what == L"uninstall") return Uninstall(argv[2]);
  if (what == L"shortcut") return Shortcut(argv[2]);
  std::fprintf(stderr, "usage: installer_probe (products UPGRADE_CODE | uninstall DISPLAY_NAME | shortcut FILE.lnk)\n");
  return 2;
}
