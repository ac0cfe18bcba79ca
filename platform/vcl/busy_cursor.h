#pragma once
// TBusyCursor: shows a busy pointer over every window of the application while it lives.
// Blocking work (the window does not respond) gets the wait pointer; work in the
// background, while the window still takes clicks, the pointer with a busy mark. Nests:
// the pointer comes back when the last one ends. Does nothing without a GUI application.
class TBusyCursor {
public:
    enum class TKind { Blocking, Background };
    explicit TBusyCursor(TKind kind = TKind::Blocking);
    ~TBusyCursor();
    TBusyCursor(const TBusyCursor&) = delete;
    TBusyCursor& operator=(const TBusyCursor&) = delete;

private:
    bool FShown = false;
};
