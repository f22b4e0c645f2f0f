#include "vcl/win32/accessibility.h"

#include <oleacc.h>

#include <cwchar>
#include <new>

#include "vcl/accessibility.h"
#include "vcl/win32/backend.h"
#include "vcl/win32/peer.h"
#include "vcl/win32/system_library.h"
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
using TCreateStdAccessibleObject = HRESULT(WINAPI*)(HWND, LONG, REFIID, void**);
using TLresultFromObject = LRESULT(WINAPI*)(REFIID, WPARAM, LPUNKNOWN);
using TCoInitializeEx = HRESULT(WINAPI*)(void*, DWORD);
constexpr int kNotificationKindActionCompleted = 2;
constexpr int kNotificationProcessingAll = 2;

template <class TFunction>
TFunction Function(HMODULE module, const char* name) {
  // Through a plain function pointer: the documented way between function types.
  return module ? reinterpret_cast<TFunction>(reinterpret_cast<void (*)()>(GetProcAddress(module, name))) : nullptr;
}

// What an MSAA client reads of a display box or an arrow pair: the system's
// own proxy for the window, with the name, the value and the role the core
// gives the control. The control is looked up through the window each time,
// so that an object a client keeps after the window has gone answers from
// the proxy (which then fails) and never reads a freed control.
class TAccessibleControl final : public IAccessible {
 public:
  // Owned by its references (COM's rule): the last Release frees it.
  TAccessibleControl(HWND window, IAccessible* inner, TSysAllocString allocate)
      : FWindow(window), FInner(inner), FAllocate(allocate) {}

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
    if (!out) return E_POINTER;
    *out = nullptr;
    if (iid == __uuidof(IUnknown) || iid == __uuidof(IDispatch) || iid == __uuidof(IAccessible)) {
      *out = static_cast<IAccessible*>(this);
      AddRef();
      return S_OK;
    }
    // The window behind the object, and the children: the proxy's.
    if (iid == __uuidof(IOleWindow) || iid == __uuidof(IEnumVARIANT)) return FInner->QueryInterface(iid, out);
    return E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return static_cast<ULONG>(InterlockedIncrement(&FReferences)); }
  ULONG STDMETHODCALLTYPE Release() override {
    const LONG left = InterlockedDecrement(&FReferences);
    if (left == 0) {
      FInner->Release();
      delete this;
    }
    return static_cast<ULONG>(left);
  }

  HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override { return FInner->GetTypeInfoCount(count); }
  HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT index, LCID locale, ITypeInfo** info) override {
    return FInner->GetTypeInfo(index, locale, info);
  }
  HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID iid, LPOLESTR* names, UINT count, LCID locale, DISPID* ids) override {
    return FInner->GetIDsOfNames(iid, names, count, locale, ids);
  }
  HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID iid, LCID locale, WORD flags, DISPPARAMS* params, VARIANT* result,
                                   EXCEPINFO* error, UINT* argument) override {
    return FInner->Invoke(id, iid, locale, flags, params, result, error, argument);
  }

  HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** parent) override { return FInner->get_accParent(parent); }
  HRESULT STDMETHODCALLTYPE get_accChildCount(LONG* count) override { return FInner->get_accChildCount(count); }
  HRESULT STDMETHODCALLTYPE get_accChild(VARIANT child, IDispatch** out) override {
    return FInner->get_accChild(child, out);
  }
  HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* name) override {
    if (const TControl* control = Self(child)) return Text(AccessibleName(*control), name);
    return FInner->get_accName(child, name);
  }
  HRESULT STDMETHODCALLTYPE get_accValue(VARIANT child, BSTR* value) override {
    if (const TControl* control = Self(child)) return Text(AccessibleInfo(*control).ValueText, value);
    return FInner->get_accValue(child, value);
  }
  HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT child, BSTR* out) override {
    return FInner->get_accDescription(child, out);
  }
  HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT* role) override {
    const TControl* control = Self(child);
    if (!control || !role) return FInner->get_accRole(child, role);
    role->vt = VT_I4;
    role->lVal =
        AccessibleInfo(*control).Role == TAccessibleRole::SpinButton ? ROLE_SYSTEM_SPINBUTTON : ROLE_SYSTEM_TEXT;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_accState(VARIANT child, VARIANT* state) override {
    return FInner->get_accState(child, state);
  }
  HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT child, BSTR* help) override { return FInner->get_accHelp(child, help); }
  HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR* file, VARIANT child, LONG* topic) override {
    return FInner->get_accHelpTopic(file, child, topic);
  }
  HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT child, BSTR* out) override {
    return FInner->get_accKeyboardShortcut(child, out);
  }
  HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* focus) override { return FInner->get_accFocus(focus); }
  HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* selection) override {
    return FInner->get_accSelection(selection);
  }
  HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT child, BSTR* action) override {
    return FInner->get_accDefaultAction(child, action);
  }
  HRESULT STDMETHODCALLTYPE accSelect(LONG flags, VARIANT child) override { return FInner->accSelect(flags, child); }
  HRESULT STDMETHODCALLTYPE accLocation(LONG* left, LONG* top, LONG* width, LONG* height, VARIANT child) override {
    return FInner->accLocation(left, top, width, height, child);
  }
  HRESULT STDMETHODCALLTYPE accNavigate(LONG direction, VARIANT start, VARIANT* end) override {
    return FInner->accNavigate(direction, start, end);
  }
  HRESULT STDMETHODCALLTYPE accHitTest(LONG left, LONG top, VARIANT* child) override {
    return FInner->accHitTest(left, top, child);
  }
  HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT child) override { return FInner->accDoDefaultAction(child); }
  HRESULT STDMETHODCALLTYPE put_accName(VARIANT child, BSTR name) override { return FInner->put_accName(child, name); }
  HRESULT STDMETHODCALLTYPE put_accValue(VARIANT child, BSTR value) override {
    return FInner->put_accValue(child, value);
  }

 private:
  // The control, when `child` asks about the object itself and the window
  // still has its peer.
  const TControl* Self(const VARIANT& child) const {
    if (child.vt != VT_I4 || child.lVal != CHILDID_SELF) return nullptr;
    const TWin32Peer* peer = TWin32Peer::Of(FWindow);
    return peer ? &peer->Control() : nullptr;
  }
  HRESULT Text(const std::string& text, BSTR* out) const {
    if (!out) return E_POINTER;
    *out = nullptr;
    if (text.empty()) return S_FALSE;
    *out = FAllocate(Widen(text).c_str());
    return *out ? S_OK : E_OUTOFMEMORY;
  }

  LONG FReferences = 1;
  HWND FWindow;
  IAccessible* FInner;
  TSysAllocString FAllocate;
};

// WM_GETOBJECT for the client area: the object above.
bool AnswerObject(TWin32Peer& peer, HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
  if (message != WM_GETOBJECT || static_cast<DWORD>(lParam) != static_cast<DWORD>(OBJID_CLIENT)) return false;
  result = peer.Backend().AccessibleObjects().ObjectFor(window, wParam);
  return result != 0;
}

// An arrow pair's name as its window text, where the system's proxies and
// UI Automation read a control's name.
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

LRESULT TAccessibleObjects::ObjectFor(HWND window, WPARAM wParam) {
  if (!FTried) {
    FTried = true;
    // The object goes to its client through COM, which this thread then
    // needs; the libraries stay for the process, since a client may keep
    // an object, and so call into them, after every window has gone.
    const auto initialize = Function<TCoInitializeEx>(LoadSystemLibrary(L"ole32.dll"), "CoInitializeEx");
    const HRESULT com = initialize ? initialize(nullptr, COINIT_APARTMENTTHREADED) : E_FAIL;
    if (SUCCEEDED(com) || com == RPC_E_CHANGED_MODE) {  // or a multithreaded one already
      HMODULE oleacc = LoadSystemLibrary(L"oleacc.dll");
      FCreate = Function<TCreateStdAccessibleObject>(oleacc, "CreateStdAccessibleObject");
      FResult = Function<TLresultFromObject>(oleacc, "LresultFromObject");
      FAllocate = Function<TSysAllocString>(LoadSystemLibrary(L"oleaut32.dll"), "SysAllocString");
    }
  }
  IAccessible* inner = nullptr;
  if (!FCreate || !FResult || !FAllocate ||
      FAILED(FCreate(window, OBJID_CLIENT, __uuidof(IAccessible), reinterpret_cast<void**>(&inner))) || !inner)
    return 0;
  auto* object = new (std::nothrow) TAccessibleControl(window, inner, FAllocate);
  if (!object) {
    inner->Release();
    return 0;
  }
  const LRESULT result = FResult(__uuidof(IAccessible), wParam, object);
  object->Release();
  // A failure (a COM error) leaves the window to the system's own proxy.
  return result > 0 ? result : 0;
}

void AnswerForControl(HWND window, const TControl& control, bool namedByText) {
  TWin32Peer* peer = TWin32Peer::Of(window);
  if (!peer || &peer->Control() != &control) return;
  TWin32Peer::Hook(window, AnswerObject);
  if (namedByText) TWin32Peer::Hook(window, AnswerName);
}

void NotifyChanged(DWORD event, const TControl* control) {
  if (const TWin32Peer* peer = control ? TWin32Peer::Of(*control) : nullptr)
    NotifyWinEvent(event, peer->Handle(), OBJID_CLIENT, CHILDID_SELF);
}

TAnnouncer::TAnnouncer(HWND form, const TControl& control) {
  // Never shown and never a tab stop: it only holds the text that the
  // event points to.
  FRegion = MakeWindow(control, 0, L"STATIC", L"", WS_CHILD | SS_LEFT | SS_NOPREFIX, {0, 0, 0, 0}, form, nullptr);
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
    FAutomation = LoadSystemLibrary(L"uiautomationcore.dll");
    if (FAutomation) FStrings = LoadSystemLibrary(L"oleaut32.dll");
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
