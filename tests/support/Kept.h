// Kept.h: one global's value, put back when the keeper goes. The scopes of the runner's
// tests are lists of these, so each global they restore is named once.
#pragma once

namespace testing_support {

template <typename T>
class Kept {
public:
    explicit Kept(T& global) : global(global), value(global) {}
    ~Kept() { global = value; }
    Kept(const Kept&) = delete;
    Kept& operator=(const Kept&) = delete;

private:
    T& global;
    const T value;
};

}  // namespace testing_support
