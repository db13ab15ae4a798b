// Code_Changes.cpp: the changed lines, by the greedy shortest edit over the lines between
// the common start and end of both texts (Myers' algorithm).
#include "Code/Code_Changes.h"

#include <algorithm>
#include <cstddef>

namespace vorge {

std::vector<std::string_view> CODE_SPLITLINES(std::string_view text)
{
    std::vector<std::string_view> lines;
    std::size_t from = 0;
    for (std::size_t end = text.find('\n'); end != std::string_view::npos; end = text.find('\n', from)) {
        lines.push_back(text.substr(from, end - from));
        from = end + 1;
    }
    lines.push_back(text.substr(from));
    return lines;
}

std::vector<bool> CODE_CHANGEDLINES(const std::vector<std::string_view>& before,
                                    const std::vector<std::string_view>& after)
{
    std::vector<bool> changed(after.size(), false);
    // The common start and end need no search.
    std::size_t head = 0;
    while (head < before.size() && head < after.size() && before[head] == after[head]) ++head;
    std::size_t tail = 0;
    while (tail < before.size() - head && tail < after.size() - head &&
           before[before.size() - 1 - tail] == after[after.size() - 1 - tail])
        ++tail;
    const int n = int(before.size() - head - tail);
    const int m = int(after.size() - head - tail);
    const auto a = [&](int i) { return before[head + std::size_t(i)]; };
    const auto b = [&](int j) { return after[head + std::size_t(j)]; };
    const auto markAll = [&] {
        for (int j = 0; j < m; ++j) changed[head + std::size_t(j)] = true;
    };
    if (n == 0 || m == 0) {
        markAll();
        return changed;
    }

    // v[k] is the furthest x reached on diagonal k = x - y; each round's v is kept to walk
    // the edit back.
    const int limit = std::min(n + m, CODE_MAXLINEEDIT);
    const int offset = limit + 1;
    std::vector<int> v(std::size_t(2 * limit + 3), 0);
    std::vector<std::vector<int>> rounds;
    int found = -1;
    for (int d = 0; d <= limit && found < 0; ++d) {
        rounds.push_back(v);
        for (int k = -d; k <= d; k += 2) {
            int x = (k == -d || (k != d && v[std::size_t(offset + k - 1)] < v[std::size_t(offset + k + 1)]))
                        ? v[std::size_t(offset + k + 1)]
                        : v[std::size_t(offset + k - 1)] + 1;
            int y = x - k;
            while (x < n && y < m && a(x) == b(y)) ++x, ++y;
            v[std::size_t(offset + k)] = x;
            if (x >= n && y >= m) {
                found = d;
                break;
            }
        }
    }
    if (found < 0) {
        markAll();
        return changed;
    }

    // Back from the end: every step down a diagonal's side that moves y inserts line y.
    int x = n, y = m;
    for (int d = found; d > 0; --d) {
        const std::vector<int>& w = rounds[std::size_t(d)];
        const int k = x - y;
        const bool down =
            k == -d || (k != d && w[std::size_t(offset + k - 1)] < w[std::size_t(offset + k + 1)]);
        const int prevK = down ? k + 1 : k - 1;
        const int prevX = w[std::size_t(offset + prevK)];
        const int prevY = prevX - prevK;
        if (down) changed[head + std::size_t(prevY)] = true;
        x = prevX;
        y = prevY;
    }
    return changed;
}

}  // namespace vorge
