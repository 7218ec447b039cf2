// The mark that a command is running, held for exactly the command's length:
// set when the guard is made, put back to what it was when the guard goes,
// also when the command ends by an error. A handler that must not run again
// inside itself, or that tells other handlers "a check is running" or "the
// window is closing", holds its flag through one of these instead of setting
// and resetting it by hand:
//   if (checking_) return;
//   const core::Laufmarke lauf(checking_);
// A depth counter is raised by one and lowered again:
//   const core::Laufmarke lauf(fillDepth_);
//
// The program counts the guards alive. Back in the event loop after a
// command, none is: a count above 0 there is a mark that was never put back.
#pragma once

namespace core {

class Laufmarke {
public:
    explicit Laufmarke(bool& marke) noexcept;
    explicit Laufmarke(int& tiefe) noexcept;
    ~Laufmarke();
    Laufmarke(const Laufmarke&) = delete;
    Laufmarke& operator=(const Laufmarke&) = delete;

    // The guards alive in the program at this moment.
    static int lebende() noexcept;

private:
    bool* flag_ = nullptr;
    bool vorher_ = false;
    int* tiefe_ = nullptr;
};

}  // namespace core
