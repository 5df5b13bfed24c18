#include "capture/LiveElementSource.h"

#include <windows.h>

#include <oleacc.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <limits>
#include <mutex>
#include <utility>
#include <vector>

#include "capture/ControlItemText.h"
#include "capture/LiveWindowSource.h"
#include "ui/Handles.h"

namespace {

using Clock = std::chrono::steady_clock;

// The interface's identifier, written out: with mingw-w64 the one the import library exports
// resolves to an import thunk rather than the GUID, and every question then fails.
constexpr GUID kIidAccessible = {
    0x618736e0, 0x3c3d, 0x11cf, {0x81, 0x0c, 0x00, 0xaa, 0x00, 0x38, 0x9b, 0x71}};

// How much longer than a question's time the caller waits before it leaves the worker behind:
// a worker that notices its time is up answers so itself, and can then be used again.
constexpr auto kGrace = std::chrono::milliseconds(25);
constexpr auto kProgressLook = std::chrono::milliseconds(20);

// Names are cut to what the tree shows; reading more of a hostile name would only cost time.
constexpr UINT kNameUnits = kControlTextUnits;

double MillisecondsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

int32_t ClampToInt32(int64_t value) {
  return static_cast<int32_t>(std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(),
                                                  std::numeric_limits<int32_t>::max()));
}

template <class T>
class ComRef {
 public:
  ComRef() = default;
  ~ComRef() {
    if (p_ != nullptr) p_->Release();
  }
  ComRef(const ComRef&) = delete;
  ComRef& operator=(const ComRef&) = delete;
  T* get() const { return p_; }
  T** out() { return &p_; }
  void** outVoid() { return reinterpret_cast<void**>(&p_); }

 private:
  T* p_ = nullptr;
};

// The VARIANTs AccessibleChildren fills, cleared however the walk leaves them.
class ChildList {
 public:
  explicit ChildList(size_t count) : children_(count) {
    for (VARIANT& child : children_) VariantInit(&child);
  }
  ~ChildList() {
    for (VARIANT& child : children_) VariantClear(&child);
  }
  ChildList(const ChildList&) = delete;
  ChildList& operator=(const ChildList&) = delete;
  VARIANT* data() { return children_.data(); }
  VARIANT& operator[](size_t i) { return children_[i]; }

 private:
  std::vector<VARIANT> children_;
};

VARIANT ChildId(LONG id) {
  VARIANT v;
  VariantInit(&v);
  v.vt = VT_I4;
  v.lVal = id;
  return v;
}

// Gathers the elements of one window in preorder, stopping at the query's limits and time.
class ElementWalk {
 public:
  ElementWalk(HWND window, const ElementQuery& query, Clock::time_point deadline,
              std::atomic<uint64_t>& calls, std::vector<ElementFacts>& out)
      : window_(window), query_(query), deadline_(deadline), calls_(calls), out_(out) {}

  bool TimedOut() const { return timedOut_; }

  // `object` itself as an element, then what lies in it.
  void AddWithChildren(IAccessible* object, int32_t parent) {
    if (!Room()) return;
    ElementFacts facts;
    if (!Describe(object, CHILDID_SELF, facts)) return;
    facts.parent = parent;
    const bool invisible = (facts.state & STATE_SYSTEM_INVISIBLE) != 0;
    out_.push_back(std::move(facts));
    if (!invisible) AddChildren(object, static_cast<int32_t>(out_.size() - 1), 2);
  }

  // The children of `object`, which lies at level `depth` - 1 (the window is level 0).
  void AddChildren(IAccessible* object, int32_t parent, uint32_t depth) {
    if (depth > query_.maxDepth || !Room()) return;
    LONG count = 0;
    if (FAILED(object->get_accChildCount(&count)) || count <= 0) return;
    const size_t room = query_.maxElements - out_.size();
    const LONG wanted = static_cast<LONG>(std::min<size_t>(static_cast<size_t>(count), room));
    // Asked for in small runs: the system asks the object once per child, and the caller sees
    // the program answering between the runs.
    for (LONG first = 0; first < wanted && Room(); first += kChildRun) {
      if (!AddChildRun(object, parent, depth, first, std::min(kChildRun, wanted - first))) return;
    }
  }

 private:
  static constexpr LONG kChildRun = 16;

  // Children `first` to `first` + `count` - 1 of `object`; false when the object would not tell.
  bool AddChildRun(IAccessible* object, int32_t parent, uint32_t depth, LONG first, LONG count) {
    ChildList children(static_cast<size_t>(count));
    LONG obtained = 0;
    if (FAILED(AccessibleChildren(object, first, count, children.data(), &obtained))) return false;
    obtained = std::clamp<LONG>(obtained, 0, count);
    for (LONG i = 0; i < obtained && Room(); ++i) {
      VARIANT& child = children[static_cast<size_t>(i)];
      if (child.vt == VT_I4) {
        // A simple element: its parent answers for it, and it has no children.
        ElementFacts facts;
        if (!Describe(object, child.lVal, facts)) continue;
        facts.parent = parent;
        out_.push_back(std::move(facts));
      } else if (child.vt == VT_DISPATCH && child.pdispVal != nullptr) {
        ComRef<IAccessible> element;
        if (FAILED(child.pdispVal->QueryInterface(kIidAccessible, element.outVoid()))) continue;
        if (const HWND own = OwnWindow(element.get())) {
          ElementFacts facts;
          facts.parent = parent;
          facts.role = ROLE_SYSTEM_WINDOW;
          facts.window = WindowIdOf(own);
          out_.push_back(std::move(facts));
          continue;
        }
        ElementFacts facts;
        if (!Describe(element.get(), CHILDID_SELF, facts)) continue;
        facts.parent = parent;
        const bool invisible = (facts.state & STATE_SYSTEM_INVISIBLE) != 0;
        out_.push_back(std::move(facts));
        if (!invisible) {
          AddChildren(element.get(), static_cast<int32_t>(out_.size() - 1), depth + 1);
        }
      }
    }
    return obtained == count;
  }

  // Called after every call into the program: the caller sees it is still answering.
  bool Room() {
    calls_.fetch_add(1, std::memory_order_relaxed);
    if (timedOut_) return false;
    if (Clock::now() >= deadline_) {
      timedOut_ = true;
      return false;
    }
    return out_.size() < query_.maxElements;
  }

  // The window `element` stands for, when it is a window other than the one asked: the window
  // walk records it itself. Only objects in the window role are asked, which saves the walk up
  // the parents that the answer costs for every other element.
  HWND OwnWindow(IAccessible* element) {
    VARIANT self = ChildId(CHILDID_SELF);
    VARIANT role;
    VariantInit(&role);
    const bool isWindow = SUCCEEDED(element->get_accRole(self, &role)) && role.vt == VT_I4 &&
                          role.lVal == ROLE_SYSTEM_WINDOW;
    VariantClear(&role);
    if (!isWindow || !Room()) return nullptr;
    HWND own = nullptr;
    if (FAILED(WindowFromAccessibleObject(element, &own))) return nullptr;
    return own != window_ ? own : nullptr;
  }

  // Role and state first: an invisible element is not asked its name or place.
  bool Describe(IAccessible* object, LONG id, ElementFacts& facts) {
    const VARIANT child = ChildId(id);
    VARIANT value;
    VariantInit(&value);
    if (SUCCEEDED(object->get_accRole(child, &value)) && value.vt == VT_I4) {
      facts.role = static_cast<uint32_t>(value.lVal);
    }
    VariantClear(&value);
    if (!Room()) return false;
    if (SUCCEEDED(object->get_accState(child, &value)) && value.vt == VT_I4) {
      facts.state = static_cast<uint32_t>(value.lVal);
    }
    VariantClear(&value);
    if ((facts.state & STATE_SYSTEM_INVISIBLE) != 0) return true;
    if (!Room()) return false;
    BSTR name = nullptr;
    if (SUCCEEDED(object->get_accName(child, &name)) && name != nullptr) {
      const UINT units = std::min(SysStringLen(name), kNameUnits);
      facts.name.assign(reinterpret_cast<const char16_t*>(name), units);
    }
    SysFreeString(name);
    if (!Room()) return false;
    LONG left = 0, top = 0, width = 0, height = 0;
    if (SUCCEEDED(object->accLocation(&left, &top, &width, &height, child)) && width > 0 &&
        height > 0) {
      facts.rect =
          Rect{left, top, ClampToInt32(int64_t{left} + width), ClampToInt32(int64_t{top} + height)};
    }
    return true;
  }

  HWND window_;
  ElementQuery query_;
  Clock::time_point deadline_;
  std::atomic<uint64_t>& calls_;
  std::vector<ElementFacts>& out_;
  bool timedOut_ = false;
};

// Whether `object` is the system's own description of a plain window with child windows: its
// children are those windows, which the window walk records, and making an object for each
// costs milliseconds (seconds for a window of a thousand controls). A program's own accessible
// object lives in that program and reaches here through a COM proxy, which answers IMultiQI;
// the system's objects for standard windows are made in this process.
bool DescribesOnlyChildWindows(HWND window, IAccessible* object) {
  constexpr GUID kIidMultiQi = {
      0x00000020, 0x0000, 0x0000, {0xc0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
  if (GetWindow(window, GW_CHILD) == nullptr) return false;
  ComRef<IUnknown> proxy;
  if (SUCCEEDED(object->QueryInterface(kIidMultiQi, proxy.outVoid()))) return false;
  VARIANT self = ChildId(CHILDID_SELF);
  VARIANT role;
  VariantInit(&role);
  const bool client = SUCCEEDED(object->get_accRole(self, &role)) && role.vt == VT_I4 &&
                      role.lVal == ROLE_SYSTEM_CLIENT;
  VariantClear(&role);
  return client;
}

ElementAnswer AskWindow(HWND window, const ElementQuery& query, Clock::time_point deadline,
                        std::atomic<uint64_t>& calls) {
  ElementAnswer answer;
  ElementWalk walk(window, query, deadline, calls, answer.elements);
  bool asked = false;
  ComRef<IAccessible> client;
  if (SUCCEEDED(AccessibleObjectFromWindow(window, static_cast<DWORD>(OBJID_CLIENT), kIidAccessible,
                                           client.outVoid())) &&
      client.get() != nullptr) {
    asked = true;
    if (!DescribesOnlyChildWindows(window, client.get())) walk.AddChildren(client.get(), -1, 1);
  }
  // A menu bar belongs to a top-level window, outside its client area. A child window's menu
  // handle is its control identifier.
  const LONG_PTR style = GetWindowLongPtrW(window, GWL_STYLE);
  if ((style & WS_CHILD) == 0 && GetMenu(window) != nullptr && !walk.TimedOut()) {
    ComRef<IAccessible> menuBar;
    if (SUCCEEDED(AccessibleObjectFromWindow(window, static_cast<DWORD>(OBJID_MENU), kIidAccessible,
                                             menuBar.outVoid())) &&
        menuBar.get() != nullptr) {
      asked = true;
      walk.AddWithChildren(menuBar.get(), -1);
    }
  }
  if (walk.TimedOut()) {
    answer.outcome = ElementOutcome::kTimedOut;
    answer.elements.clear();
  } else {
    answer.outcome = asked ? ElementOutcome::kAnswered : ElementOutcome::kNone;
  }
  return answer;
}

}  // namespace

// What the caller and one worker share. The worker keeps its own reference, so a worker left
// behind never touches anything the caller has let go of.
struct ElementWorker {
  std::mutex mutex;
  std::condition_variable wake;
  FileHandle answered{CreateEventW(nullptr, FALSE, FALSE, nullptr)};
  bool quit = false;
  bool hasQuestion = false;
  HWND window = nullptr;
  ElementQuery query;
  Clock::time_point deadline;
  bool hasAnswer = false;
  ElementAnswer answer;
  std::atomic<uint64_t> calls{0};  // calls into the program answered so far
};

namespace {

void Serve(std::shared_ptr<ElementWorker> worker) {
  // A multithreaded apartment: calls into other programs then need no message loop here, and
  // a call that never returns blocks only this thread.
  const HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  for (;;) {
    HWND window = nullptr;
    ElementQuery query;
    Clock::time_point deadline;
    {
      std::unique_lock<std::mutex> lock(worker->mutex);
      worker->wake.wait(lock, [&] { return worker->quit || worker->hasQuestion; });
      if (worker->quit) break;
      worker->hasQuestion = false;
      window = worker->window;
      query = worker->query;
      deadline = worker->deadline;
    }
    ElementAnswer answer = AskWindow(window, query, deadline, worker->calls);
    {
      std::lock_guard<std::mutex> lock(worker->mutex);
      if (worker->quit) break;
      worker->answer = std::move(answer);
      worker->hasAnswer = true;
    }
    SetEvent(worker->answered.get());
  }
  if (SUCCEEDED(com)) CoUninitialize();
}

}  // namespace

LiveElementSource::~LiveElementSource() {
  if (!worker_) return;
  {
    std::lock_guard<std::mutex> lock(worker_->mutex);
    worker_->quit = true;
  }
  worker_->wake.notify_all();
  // Between questions the worker waits for the next one, so it ends at once.
  if (thread_.joinable()) thread_.join();
}

ElementAnswer LiveElementSource::Elements(WindowId window, const ElementQuery& query) {
  const Clock::time_point start = Clock::now();
  if (query.milliseconds == 0 || query.maxElements == 0) {
    return ElementAnswer{ElementOutcome::kTimedOut, {}, 0};
  }
  if (!worker_) {
    auto worker = std::make_shared<ElementWorker>();
    if (!worker->answered) return ElementAnswer{};
    try {
      thread_ = std::thread(Serve, worker);
    } catch (const std::system_error&) {
      return ElementAnswer{};
    }
    worker_ = std::move(worker);
  }
  const Clock::time_point deadline = start + std::chrono::milliseconds(query.milliseconds);
  {
    std::lock_guard<std::mutex> lock(worker_->mutex);
    worker_->window = HwndOf(window);
    worker_->query = query;
    worker_->deadline = deadline;
    worker_->hasQuestion = true;
    worker_->hasAnswer = false;
  }
  worker_->wake.notify_one();

  const HANDLE answered = worker_->answered.get();
  // The question may take all its time as long as the program keeps answering; a call left
  // unanswered for the silence means it hangs.
  const auto silence = std::chrono::milliseconds(query.silenceMilliseconds) + kGrace;
  uint64_t callsSeen = worker_->calls.load();
  Clock::time_point lastAnswer = start;
  for (;;) {
    const Clock::time_point now = Clock::now();
    const uint64_t calls = worker_->calls.load();
    if (calls != callsSeen) {
      callsSeen = calls;
      lastAnswer = now;
    }
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        std::min(deadline + kGrace, lastAnswer + silence) - now);
    if (left.count() <= 0) break;
    // Woken often enough to see the calls go on.
    const auto wait = std::min(left, kProgressLook);
    const DWORD woke = MsgWaitForMultipleObjectsEx(1, &answered, static_cast<DWORD>(wait.count()),
                                                   QS_SENDMESSAGE, 0);
    if (woke == WAIT_OBJECT_0) {
      std::lock_guard<std::mutex> lock(worker_->mutex);
      if (!worker_->hasAnswer) continue;
      ElementAnswer answer = std::move(worker_->answer);
      worker_->hasAnswer = false;
      answer.milliseconds = MillisecondsSince(start);
      return answer;
    }
    if (woke == WAIT_TIMEOUT) continue;
    if (woke != WAIT_OBJECT_0 + 1) break;
    // Messages sent to this thread's windows, among them the question about one of its own
    // windows that the worker may be asking: taking them lets the worker go on.
    MSG message;
    PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
  }
  // The worker is still in a call: it is left to end by itself.
  {
    std::lock_guard<std::mutex> lock(worker_->mutex);
    worker_->quit = true;
  }
  worker_->wake.notify_all();
  thread_.detach();
  worker_.reset();
  ++abandoned_;
  return ElementAnswer{ElementOutcome::kTimedOut, {}, MillisecondsSince(start)};
}
