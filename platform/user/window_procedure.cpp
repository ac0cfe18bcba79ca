#include "user/window_procedure.h"

#include <unordered_set>

#include "user/window_table.h"

namespace {

std::unordered_set<const WindowProcedure*>& LiveProcedures() {
    static std::unordered_set<const WindowProcedure*> live;
    return live;
}

// The stub of an object's WndProc. The bound method is shared with each running call, so
// freeing the stub from inside its own method leaves the running call intact.
class ObjectInstance final : public WindowProcedure {
public:
    explicit ObjectInstance(std::function<void(TMessage&)> method)
        : FMethod(std::make_shared<std::function<void(TMessage&)>>(std::move(method))) {}

    LRESULT Call(HWND, UINT msg, WPARAM wParam, LPARAM lParam) override {
        auto method = FMethod; // keeps the method alive if the stub is freed meanwhile
        TMessage message{msg, wParam, lParam, 0};
        (*method)(message);
        return message.Result;
    }

private:
    std::shared_ptr<std::function<void(TMessage&)>> FMethod;
};

class FunctionProcedure final : public WindowProcedure {
public:
    using Function = std::function<LRESULT(HWND, UINT, WPARAM, LPARAM)>;
    explicit FunctionProcedure(Function function)
        : FFunction(std::make_shared<Function>(std::move(function))) {}

    LRESULT Call(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) override {
        auto function = FFunction;
        return (*function)(hwnd, msg, wParam, lParam);
    }

private:
    std::shared_ptr<Function> FFunction;
};

} // namespace

WindowProcedure::WindowProcedure() { LiveProcedures().insert(this); }

WindowProcedure::~WindowProcedure() {
    LiveProcedures().erase(this);
    user_detail::ForgetProcedure(this);
}

bool IsWindowProcedure(WNDPROC procedure) { return procedure && LiveProcedures().contains(procedure); }

WindowProcedurePtr MakeObjectInstance(std::function<void(TMessage&)> method) {
    return std::make_unique<ObjectInstance>(std::move(method));
}

WindowProcedurePtr MakeWindowProc(std::function<LRESULT(HWND, UINT, WPARAM, LPARAM)> function) {
    return std::make_unique<FunctionProcedure>(std::move(function));
}
