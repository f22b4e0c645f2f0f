#include "vcl/win32/accessibility.h"

#include <unknwn.h>

#include <cwchar>

#include "vcl/accessibility.h"
#include "vcl/win32/peer.h"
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

bool AnswerName(TWin32Peer& peer, HWND, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
  switch (message) {
    case WM_GETTEXTLENGTH:
      result = static_cast<LRESULT>(Widen(AccessibleName(peer.Control())).size());
      return true;
    case WM_GETTEXT: {
      result = 0;
      if (wParam == 0) return true;
      const std::wstring name = Widen(AccessibleName(peer.Control()));
      const std::size_t copied = name.size() < wParam ? name.size() : wParam - 1;
      auto* out = reinterpret_cast<wchar_t*>(lParam);
      std::wmemcpy(out, name.c_str(), copied);
      out[copied] = L'\0';
      result = static_cast<LRESULT>(copied);
      return true;
    }
    default:
      return false;
  }
}

}  // namespace

void NameAfterControl(HWND window, const TControl& control) {
  TWin32Peer* peer = TWin32Peer::Of(window);
  if (peer && &peer->Control() == &control) TWin32Peer::Hook(window, AnswerName);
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
