#include "vcl/win32/accessibility.h"

#include <unknwn.h>

#include <cwchar>

#include "vcl/accessibility.h"
#include "vcl/win32/text.h"

namespace vcl::win32 {

namespace {

// UI Automation's notification, as uiautomationcore.dll exports it (newer
// than the headers at hand): the provider is an IRawElementProviderSimple.
using THostProviderFromHwnd = HRESULT(WINAPI*)(HWND, IUnknown**);
using TRaiseNotificationEvent = HRESULT(WINAPI*)(IUnknown*, int kind, int processing, BSTR text, BSTR activity);
using TClientsAreListening = BOOL(WINAPI*)();
using TSysAllocString = BSTR(WINAPI*)(const OLECHAR*);
using TSysFreeString = void(WINAPI*)(BSTR);
constexpr int kNotificationKindActionCompleted = 2;
constexpr int kNotificationProcessingAll = 2;

template <class TFunction>
TFunction Function(HMODULE module, const char* name) {
  // Through a plain function pointer: the documented way between function types.
  return module ? reinterpret_cast<TFunction>(reinterpret_cast<void (*)()>(GetProcAddress(module, name))) : nullptr;
}

LRESULT CALLBACK NameSubclass(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR id, DWORD_PTR data) {
  const auto& control = *reinterpret_cast<const TControl*>(data);
  switch (message) {
    case WM_GETTEXTLENGTH:
      return static_cast<LRESULT>(Widen(AccessibleName(control)).size());
    case WM_GETTEXT: {
      if (wParam == 0) return 0;
      const std::wstring name = Widen(AccessibleName(control));
      const std::size_t copied = name.size() < wParam ? name.size() : wParam - 1;
      auto* out = reinterpret_cast<wchar_t*>(lParam);
      std::wmemcpy(out, name.c_str(), copied);
      out[copied] = L'\0';
      return static_cast<LRESULT>(copied);
    }
    case WM_NCDESTROY:
      RemoveWindowSubclass(window, NameSubclass, id);
      break;
    default:
      break;
  }
  return DefSubclassProc(window, message, wParam, lParam);
}

}  // namespace

void NameAfterControl(HWND window, const TControl& control) {
  SetWindowSubclass(window, NameSubclass, 2, reinterpret_cast<DWORD_PTR>(&control));
}

TAnnouncer::TAnnouncer(HWND form) {
  // Never shown and never a tab stop: it only holds the text that the
  // event points to.
  FRegion = CreateWindowExW(0, L"STATIC", L"", WS_CHILD | SS_LEFT | SS_NOPREFIX, 0, 0, 0, 0, form, nullptr,
                            GetModuleHandleW(nullptr), nullptr);
}

TAnnouncer::~TAnnouncer() {
  if (FRegion && IsWindow(FRegion)) DestroyWindow(FRegion);
  if (FAutomation) FreeLibrary(FAutomation);
  if (FStrings) FreeLibrary(FStrings);
}

void TAnnouncer::Announce(const std::string& text) {
  if (!FRegion) return;
  const std::wstring wide = Widen(text);
  SetWindowTextW(FRegion, wide.c_str());
  NotifyWinEvent(EVENT_OBJECT_LIVEREGIONCHANGED, FRegion, OBJID_CLIENT, CHILDID_SELF);
  Notify(wide);
}

void TAnnouncer::Notify(const std::wstring& text) {
  if (!FTriedAutomation) {
    FTriedAutomation = true;
    FAutomation = LoadLibraryW(L"uiautomationcore.dll");
    if (FAutomation) FStrings = LoadLibraryW(L"oleaut32.dll");
  }
  const auto listening = Function<TClientsAreListening>(FAutomation, "UiaClientsAreListening");
  const auto hostProvider = Function<THostProviderFromHwnd>(FAutomation, "UiaHostProviderFromHwnd");
  const auto raise = Function<TRaiseNotificationEvent>(FAutomation, "UiaRaiseNotificationEvent");
  const auto allocate = Function<TSysAllocString>(FStrings, "SysAllocString");
  const auto release = Function<TSysFreeString>(FStrings, "SysFreeString");
  if (!hostProvider || !raise || !allocate || !release) return;
  // Nobody listening: nothing to build.
  if (listening && !listening()) return;
  IUnknown* provider = nullptr;
  if (FAILED(hostProvider(FRegion, &provider)) || !provider) return;
  BSTR said = allocate(text.c_str());
  BSTR activity = allocate(L"vcl.announcement");
  raise(provider, kNotificationKindActionCompleted, kNotificationProcessingAll, said, activity);
  release(said);
  release(activity);
  provider->Release();
}

}  // namespace vcl::win32
