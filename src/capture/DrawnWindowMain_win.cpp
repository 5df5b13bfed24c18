// A window that draws its own controls and describes them to screen readers through an
// accessible object of its own, for the element tests that capture it from another process:
//
//   zephic_drawn_window TITLE X Y LIFETIME_MS [--hang] [--items N] [--menu] [--popup]
//
// --hang makes the accessible object never answer (each call waits until the program ends),
// --items N replaces the list's items by N small ones, --menu gives the window a menu bar, and
// --popup opens a pop-up menu of three items at the window's top-left corner after showing.
#include <windows.h>

#include <objbase.h>
#include <oleacc.h>

#include <cwchar>
#include <string>
#include <vector>

#include "capture/DrawnWindowLayout.h"

namespace {

// QueryInterface compares against these three. The first is also the interface that WM_GETOBJECT
// marshals, and the second the one asked of the system's own window objects.
constexpr GUID kIidAccessible = {
    0x618736e0, 0x3c3d, 0x11cf, {0x81, 0x0c, 0x00, 0xaa, 0x00, 0x38, 0x9b, 0x71}};
constexpr GUID kIidDispatch = {
    0x00020400, 0x0000, 0x0000, {0xc0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
constexpr GUID kIidUnknown = {
    0x00000000, 0x0000, 0x0000, {0xc0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};

// One described control. The parent is an index into g_elements or -1 for the window, the
// rectangle is in client coordinates, and isWindow marks the real button, which has a window and
// paints itself.
struct Element {
  int parent;
  uint32_t role;
  std::wstring name;
  RECT rect;
  uint32_t state;
  bool isWindow;
};

// Filled once by BuildElements before the window is created and not changed afterwards. The
// accessible objects hold plain indexes into it, so reordering or erasing entries later would make
// them name other elements.
std::vector<Element> g_elements;
HWND g_window = nullptr;
HWND g_button = nullptr;
bool g_hang = false;
HANDLE g_never = nullptr;

void Hang() {
  // The event is created unsignalled and nothing in this program sets it, so with the option on
  // this wait does not return. Without the option the call costs nothing.
  if (g_hang) WaitForSingleObject(g_never, INFINITE);
}

void BuildElements(int items) {
  for (int i = 0; i < kDrawnElementCount; ++i) {
    const DrawnElement& e = kDrawnElements[i];
    // The skipped items follow the list in the table, so the list keeps index 6 as the parent of
    // the new items. Entries behind them move up, but no element names one of those as its parent.
    if (items >= 0 && e.parent == kDrawnList) continue;
    g_elements.push_back(
        {e.parent, e.role, e.name, RECT{e.left, e.top, e.right, e.bottom}, e.state, false});
  }
  if (items >= 0) {
    // Rounds up to whole columns: 120 items give (120 + 49) / 50 = 3 columns, a list 60 pixels
    // wide. Zero items give no column and an empty list rectangle.
    const int columns = (items + kDrawnManyRows - 1) / kDrawnManyRows;
    g_elements[kDrawnList].rect = RECT{10, 90, 10 + columns * kDrawnManyCellWidth,
                                       90 + kDrawnManyRows * kDrawnManyCellHeight};
    for (int i = 0; i < items; ++i) {
      // Items run down a column first: item 57 is in column 1, row 7, so its corner is (30, 160).
      const int left = 10 + (i / kDrawnManyRows) * kDrawnManyCellWidth;
      const int top = 90 + (i % kDrawnManyRows) * kDrawnManyCellHeight;
      g_elements.push_back({kDrawnList, kDrawnRoleListItem, L"item " + std::to_wstring(i),
                            RECT{left, top, left + kDrawnManyCellWidth, top + kDrawnManyCellHeight},
                            0, false});
    }
  }
  // The real button comes last among the window's children.
  g_elements.push_back(
      {-1, ROLE_SYSTEM_WINDOW, L"Real",
       RECT{kDrawnButtonLeft, kDrawnButtonTop, kDrawnButtonLeft + kDrawnButtonWidth,
            kDrawnButtonTop + kDrawnButtonHeight},
       0, true});
}

// The children of element `node` (-1: the window), as indexes into g_elements.
std::vector<int> ChildrenOf(int node) {
  std::vector<int> children;
  // Scanning in table order fixes the child ids. With the default table the window's children are
  // elements 0, 3, 4, 5, 6, 10, 11 and 12, so child id 2 is Save and child id 8 the real button.
  for (size_t i = 0; i < g_elements.size(); ++i) {
    if (g_elements[i].parent == node) children.push_back(static_cast<int>(i));
  }
  return children;
}

bool HasChildren(int node) {
  for (const Element& e : g_elements) {
    if (e.parent == node) return true;
  }
  return false;
}

// The accessible object of the window (node -1) or of one container element; its simple
// children are answered by child id, 1 for the first. The interface is reached through
// Interface() only, and the object deletes itself on its last Release.
class DrawnAccessible final : private IAccessible {
 public:
  // The object starts with one reference, which belongs to the caller: whoever calls Make has to
  // release it or pass it on.
  static IAccessible* Make(int node) { return new DrawnAccessible(node); }

 private:
  explicit DrawnAccessible(int node) : node_(node), children_(ChildrenOf(node)) {}

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
    if (out == nullptr) return E_POINTER;
    if (IsEqualGUID(iid, kIidUnknown) || IsEqualGUID(iid, kIidDispatch) ||
        IsEqualGUID(iid, kIidAccessible)) {
      *out = static_cast<IAccessible*>(this);
      AddRef();
      return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
  }
  // A plain counter is enough because the object lives in a single-threaded apartment: calls from
  // another process are delivered on the thread that created it.
  ULONG STDMETHODCALLTYPE AddRef() override { return static_cast<ULONG>(++references_); }
  ULONG STDMETHODCALLTYPE Release() override {
    // Kept in a local because the member no longer exists after the object has deleted itself.
    const long left = --references_;
    if (left == 0) delete this;
    return static_cast<ULONG>(left);
  }
  HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override {
    *count = 0;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override {
    return E_NOTIMPL;
  }
  HRESULT STDMETHODCALLTYPE Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*,
                                   UINT*) override {
    return E_NOTIMPL;
  }

  HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** parent) override {
    Hang();
    // The parent of the client area's object is the system's object for the whole window. A
    // container element instead gets a newly made object for its parent node, so two calls return
    // different pointers for the same parent.
    if (node_ == -1) {
      return AccessibleObjectFromWindow(g_window, static_cast<DWORD>(OBJID_WINDOW), kIidDispatch,
                                        reinterpret_cast<void**>(parent));
    }
    *parent = Make(g_elements[node_].parent);
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_accChildCount(LONG* count) override {
    Hang();
    *count = static_cast<LONG>(children_.size());
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_accChild(VARIANT child, IDispatch** out) override {
    Hang();
    *out = nullptr;
    // Resolve, not Self: asking for child id 0, the object itself, is refused here as an invalid
    // argument.
    const int index = Resolve(child);
    if (index < 0) return E_INVALIDARG;
    // Answers with the system's object for the button, so a caller can find out that this child
    // has a window of its own.
    if (g_elements[index].isWindow) {
      return AccessibleObjectFromWindow(g_button, static_cast<DWORD>(OBJID_WINDOW), kIidDispatch,
                                        reinterpret_cast<void**>(out));
    }
    // With no object handed out, the caller goes on asking this object about the child by its id.
    // A list emptied with --items 0 is answered this way too.
    if (!HasChildren(index)) return S_FALSE;  // a simple element
    *out = Make(index);
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* name) override {
    Hang();
    const int index = Self(child);
    // Has to come before the test for a negative index: -1 stands for the window itself and is a
    // valid answer, -2 is not.
    if (index == kInvalid) return E_INVALIDARG;
    *name = index < 0 ? SysAllocString(L"Drawn") : SysAllocString(g_elements[index].name.c_str());
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_accValue(VARIANT, BSTR* value) override {
    *value = nullptr;
    return S_FALSE;
  }
  HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT, BSTR* text) override {
    *text = nullptr;
    return S_FALSE;
  }
  HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT* role) override {
    Hang();
    const int index = Self(child);
    if (index == kInvalid) return E_INVALIDARG;
    role->vt = VT_I4;
    role->lVal = index < 0 ? ROLE_SYSTEM_CLIENT : static_cast<LONG>(g_elements[index].role);
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_accState(VARIANT child, VARIANT* state) override {
    Hang();
    const int index = Self(child);
    if (index == kInvalid) return E_INVALIDARG;
    state->vt = VT_I4;
    state->lVal = index < 0 ? 0 : static_cast<LONG>(g_elements[index].state);
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT, BSTR* help) override {
    *help = nullptr;
    return S_FALSE;
  }
  HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR*, VARIANT, LONG*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT, BSTR* keys) override {
    *keys = nullptr;
    return S_FALSE;
  }
  HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* focus) override {
    focus->vt = VT_EMPTY;
    return S_FALSE;
  }
  HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* selection) override {
    selection->vt = VT_EMPTY;
    return S_FALSE;
  }
  HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT, BSTR* action) override {
    *action = nullptr;
    return S_FALSE;
  }
  HRESULT STDMETHODCALLTYPE accSelect(LONG, VARIANT) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE accLocation(LONG* left, LONG* top, LONG* width, LONG* height,
                                        VARIANT child) override {
    Hang();
    const int index = Self(child);
    if (index == kInvalid) return E_INVALIDARG;
    RECT rect{};
    if (index < 0) {
      GetClientRect(g_window, &rect);
    } else {
      rect = g_elements[index].rect;
    }
    POINT corner{rect.left, rect.top};
    // Only the corner needs converting, since the result is a screen position plus a size. Save,
    // {10, 50, 90, 76} in the client area, is reported as 80 x 26 at the converted corner.
    ClientToScreen(g_window, &corner);
    *left = corner.x;
    *top = corner.y;
    *width = rect.right - rect.left;
    *height = rect.bottom - rect.top;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE accNavigate(LONG, VARIANT, VARIANT* end) override {
    end->vt = VT_EMPTY;
    return E_NOTIMPL;
  }
  HRESULT STDMETHODCALLTYPE accHitTest(LONG, LONG, VARIANT* hit) override {
    hit->vt = VT_EMPTY;
    return E_NOTIMPL;
  }
  HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE put_accName(VARIANT, BSTR) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE put_accValue(VARIANT, BSTR) override { return E_NOTIMPL; }

  static constexpr int kInvalid = -2;

  // The element a child id names among this object's children; -1 for none.
  int Resolve(const VARIANT& child) const {
    // The id is checked as a signed number first, so zero and negative ids are refused before the
    // conversion to an unsigned size.
    if (child.vt != VT_I4 || child.lVal < 1 || size_t(child.lVal) > children_.size()) return -1;
    return children_[size_t(child.lVal) - 1];
  }
  // The element a child id names, this object itself (its node) for CHILDID_SELF.
  int Self(const VARIANT& child) const {
    if (child.vt == VT_I4 && child.lVal == CHILDID_SELF) return node_;
    const int index = Resolve(child);
    // Turns the "none" of Resolve into kInvalid, because a returned -1 would mean the window
    // itself.
    return index < 0 ? kInvalid : index;
  }

  long references_ = 1;
  int node_;
  std::vector<int> children_;
};

void Paint(HWND window) {
  PAINTSTRUCT paint;
  HDC dc = BeginPaint(window, &paint);
  SetBkMode(dc, TRANSPARENT);
  for (const Element& e : g_elements) {
    // The button's window paints itself, and invisible elements are described to callers but must
    // not appear in the picture.
    if (e.isWindow || (e.state & kDrawnInvisible) != 0) continue;
    RECT r = e.rect;
    const bool selected = (e.state & kDrawnSelected) != 0;
    FillRect(dc, &r, GetSysColorBrush(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
    FrameRect(dc, &r, GetSysColorBrush(COLOR_WINDOWFRAME));
    // Small cells have no room for text. The default table has 13 elements; N replacement items
    // make 10 + N, so from 30 items on the list's items are drawn without names.
    if (e.parent != kDrawnList || g_elements.size() < 40) {
      SetTextColor(dc, GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
      DrawTextW(dc, e.name.c_str(), -1, &r, DT_SINGLELINE | DT_VCENTER | DT_CENTER);
    }
  }
  EndPaint(window, &paint);
}

constexpr UINT kOpenPopup = WM_APP + 1;

LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_PAINT: Paint(window); return 0;
    case WM_GETOBJECT:
      // Compared as 32-bit values, because the object id may arrive in the 64-bit parameter with
      // or without its sign extended. Other ids go to the default procedure, which serves the
      // standard parts such as the menu bar.
      if (static_cast<LONG>(lParam) == static_cast<LONG>(OBJID_CLIENT)) {
        IAccessible* object = DrawnAccessible::Make(-1);
        const LRESULT result = LresultFromObject(kIidAccessible, wParam, object);
        // Drops the reference from Make; marshalling holds its own for as long as the client needs
        // the object.
        object->Release();
        return result;
      }
      break;
    case kOpenPopup: {
      HMENU menu = CreatePopupMenu();  // owned-by: destroyed right after the menu closes
      AppendMenuW(menu, MF_STRING, 1, L"&Copy");
      AppendMenuW(menu, MF_STRING | MF_GRAYED, 2, L"&Paste");
      AppendMenuW(menu, MF_STRING | MF_CHECKED, 3, L"&Wrap");
      POINT corner{20, 20};
      ClientToScreen(window, &corner);
      // Returns only when the menu has closed and runs its own message loop meanwhile, so painting
      // and accessible calls are still served while the menu is open.
      TrackPopupMenu(menu, TPM_LEFTALIGN | TPM_TOPALIGN, corner.x, corner.y, 0, window, nullptr);
      DestroyMenu(menu);
      return 0;
    }
    case WM_DESTROY: PostQuitMessage(0); return 0;
    default: break;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc < 5) return 1;
  // -1 keeps the table's own list items; 0 is a real request for an empty list.
  int items = -1;
  bool menuBar = false;
  bool popup = false;
  for (int i = 5; i < argc; ++i) {
    if (wcscmp(argv[i], L"--hang") == 0) g_hang = true;
    if (wcscmp(argv[i], L"--menu") == 0) menuBar = true;
    if (wcscmp(argv[i], L"--popup") == 0) popup = true;
    // Takes the following argument as the count and skips it. An --items at the very end is
    // ignored, and text that is not a number counts as 0.
    if (wcscmp(argv[i], L"--items") == 0 && i + 1 < argc) items = _wtoi(argv[++i]);
  }
  // The accessible object is handed out by marshalling, which needs an apartment.
  if (FAILED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))) return 3;
  g_never = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  // Must come before the window exists, since painting and accessible requests read the elements.
  BuildElements(items);
  const int width = items >= 0 ? kDrawnManyWidth : kDrawnWidth;
  const int height = items >= 0 ? kDrawnManyHeight : kDrawnHeight;

  WNDCLASSEXW wc{sizeof(wc)};
  wc.lpfnWndProc = Procedure;
  wc.hInstance = GetModuleHandleW(nullptr);
  wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  wc.lpszClassName = kDrawnClass;
  RegisterClassExW(&wc);
  HMENU menu = nullptr;
  if (menuBar) {
    menu = CreateMenu();  // owned-by: the window destroys its menu bar
    AppendMenuW(menu, MF_STRING, 10, L"&File");
    AppendMenuW(menu, MF_STRING, 11, L"&Edit");
    AppendMenuW(menu, MF_STRING, 12, L"&Help");
  }
  const DWORD style = WS_POPUP | WS_BORDER;
  RECT frame{0, 0, width, height};
  // Grows the wanted client size to the outer window size, so that the layout's client coordinates
  // hold: 420 x 300 becomes 422 x 302 with the border, plus the menu bar if there is one.
  AdjustWindowRectEx(&frame, style, menu != nullptr, 0);
  g_window = CreateWindowExW(0, kDrawnClass, argv[1], style, _wtoi(argv[2]), _wtoi(argv[3]),
                             frame.right - frame.left, frame.bottom - frame.top, nullptr, menu,
                             wc.hInstance, nullptr);
  if (g_window == nullptr) return 2;
  // Placed by the same constants as its entry in g_elements, so the described rectangle and the
  // real window agree.
  g_button = CreateWindowExW(0, L"Button", L"Real", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON,
                             kDrawnButtonLeft, kDrawnButtonTop, kDrawnButtonWidth,
                             kDrawnButtonHeight, g_window, nullptr, wc.hInstance, nullptr);
  // Shows the window without activating it, so the program running the test keeps the focus.
  ShowWindow(g_window, SW_SHOWNOACTIVATE);
  UpdateWindow(g_window);
  // Posted, not sent: the menu then opens from the message loop below. Sent from here, it would
  // hold up wmain before the lifetime timer is set.
  if (popup) PostMessageW(g_window, kOpenPopup, 0, 0);

  // Calls into the accessible object arrive as messages: the loop waits for them as any
  // program's does, and ends with the lifetime's timer.
  SetTimer(g_window, 1, static_cast<UINT>(_wtoi(argv[4])), nullptr);
  MSG msg;
  // Stops on 0, which WM_QUIT gives after the window is destroyed, and also on -1, which reports
  // an error and would otherwise loop on an unfilled message.
  while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
    // The timer repeats, so ticks that a pop-up menu's own loop swallows are followed by others,
    // and the first one to arrive here ends the program.
    if (msg.message == WM_TIMER && msg.hwnd == g_window && msg.wParam == 1) break;
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
  return 0;
}
