// ds: fixed workloads at n = 10,000 and 100,000 through the script data structures and
// through the std container doing the same job, in the same run; prints each time ratio
// (ours / std, best of five) and the worst of them as the last line.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <deque>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "Function/Support_Data_Structures.h"
#include "Main/Main_Game.h"

namespace {

using namespace quon;

// Keeps results alive so that no loop is optimised away.
volatile double sink = 0;

// Runs the workload five times and returns the shortest wall time in seconds. Interference from
// the rest of the machine only ever adds time, so the minimum is the steadiest figure. Everything
// inside the callable is timed, including building and destroying the container, so shared input
// has to be prepared before the call.
template <class F>
double best(F&& run)
{
    // Starts far above a real run time, so the first run replaces it.
    double fastest = 1e30;
    for (int k = 0; k < 5; ++k) {
        const auto start = std::chrono::steady_clock::now();
        run();
        fastest = std::min(fastest, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    return fastest;
}

// Turns the three-way result of COMPAREVAL into the strict "comes before" test that std::multimap
// and std::stable_sort need, so the std side also pays for a script value comparison.
struct Less {
    bool operator()(const RValue& a, const RValue& b) const { return COMPAREVAL(a, b) < 0; }
};

// Distinct reals in random order.
std::vector<RValue> distinctReals(int n, unsigned seed)
{
    std::vector<RValue> out;
    // Gives 0.5, 3.5, 6.5 and so on: steps of 3 keep the values well apart, so a search has one
    // match.
    for (int i = 0; i < n; ++i) out.push_back(RValue::real(i * 3.0 + 0.5));
    // The fixed seed gives the same order in each run of the program, and both sides of a
    // comparison get the same input.
    std::shuffle(out.begin(), out.end(), std::mt19937(seed));
    return out;
}

// One line of the result table; both times are in seconds until main scales them to milliseconds.
struct RRow {
    std::string name;
    double ours, theirs;
};

void stack(int n, std::vector<RRow>& rows)
{
    const double ours = best([&] {
        CDS_Stack s;
        for (int i = 0; i < n; ++i) s.PUSH(RValue::real(i));
        double t = 0;
        while (!s.EMPTY()) t += s.POP().VAL;
        sink = t;
    });
    const double theirs = best([&] {
        std::vector<RValue> s;
        for (int i = 0; i < n; ++i) s.push_back(RValue::real(i));
        double t = 0;
        while (!s.empty()) {
            // pop_back returns nothing and ends the life of the element back() refers to, so the
            // value is copied out first.
            const RValue v = s.back();
            s.pop_back();
            t += v.VAL;
        }
        sink = t;
    });
    rows.push_back({"stack push/pop", ours, theirs});
}

// Everything in, then everything out: the storage never wraps, so an interleaved pattern
// that keeps twice as many slots as values waiting costs more (see the README).
void queue(int n, std::vector<RRow>& rows)
{
    const double ours = best([&] {
        CDS_Queue q;
        for (int i = 0; i < n; ++i) q.ENQUEUE(RValue::real(i));
        double t = 0;
        while (!q.EMPTY()) t += q.DEQUEUE().VAL;
        sink = t;
    });
    const double theirs = best([&] {
        std::deque<RValue> q;
        for (int i = 0; i < n; ++i) q.push_back(RValue::real(i));
        double t = 0;
        while (!q.empty()) {
            const RValue v = q.front();
            q.pop_front();
            t += v.VAL;
        }
        sink = t;
    });
    rows.push_back({"queue enqueue/dequeue", ours, theirs});
}

void list(int n, std::vector<RRow>& rows)
{
    // Built outside both timed parts, so neither side pays for generating or shuffling it.
    const std::vector<RValue> values = distinctReals(n, 1);
    const int finds = 50;
    const double ours = best([&] {
        CDS_List l;
        for (const RValue& v : values) l.ADD(v);
        double t = 0;
        for (int i = 0; i < n; ++i) t += l.GETVALUE(i).VAL;
        // Searches are few because a linear one costs up to n comparisons. The targets are spread
        // evenly over the list: for n = 10,000 the step is 200 and the positions are 0, 200, up to
        // 9,800, so the index stays below n.
        for (int k = 0; k < finds; ++k) t += l.FIND(values[static_cast<std::size_t>(k * (n / finds))]);
        sink = t;
    });
    const double theirs = best([&] {
        std::vector<RValue> l;
        for (const RValue& v : values) l.push_back(v);
        double t = 0;
        for (int i = 0; i < n; ++i) t += l[static_cast<std::size_t>(i)].VAL;
        for (int k = 0; k < finds; ++k) {
            const RValue& wanted = values[static_cast<std::size_t>(k * (n / finds))];
            // The distance from begin() is the position found; a value that is absent would give
            // the list's size.
            t += static_cast<double>(
                std::find_if(l.begin(), l.end(), [&](const RValue& v) { return COMPAREVAL(v, wanted) == 0; }) -
                l.begin());
        }
        sink = t;
    });
    rows.push_back({"list append/read/find", ours, theirs});

    // Filling the list is timed together with the sort on both sides, because each of the five
    // runs needs an unsorted list to start from.
    const double oursSort = best([&] {
        CDS_List l;
        for (const RValue& v : values) l.ADD(v);
        l.SORT(true);
        sink = l.GETVALUE(0).VAL;
    });
    const double theirsSort = best([&] {
        std::vector<RValue> l(values.begin(), values.end());
        std::stable_sort(l.begin(), l.end(), Less());
        sink = l[0].VAL;
    });
    rows.push_back({"list ascending sort", oursSort, theirsSort});
}

void map(int n, std::vector<RRow>& rows)
{
    const std::vector<RValue> keys = distinctReals(n, 2);
    const double ours = best([&] {
        CDS_Map m;
        for (const RValue& k : keys) m.ADD(k, k);
        double t = 0;
        for (const RValue& k : keys) t += m.FIND(k).VAL;
        // Deletes in insertion order, which is random with respect to key order, rather than from
        // one end.
        for (const RValue& k : keys) m.DELETE(k);
        sink = t;
    });
    const double theirs = best([&] {
        std::multimap<RValue, RValue, Less> m;
        for (const RValue& k : keys) m.emplace(k, k);
        double t = 0;
        for (const RValue& k : keys) {
            const auto it = m.find(k);
            t += it == m.end() ? 0 : it->second.VAL;
        }
        for (const RValue& k : keys) {
            const auto it = m.find(k);
            // Erasing by iterator removes a single entry, where erasing by key would remove all
            // entries with an equal key.
            if (it != m.end()) m.erase(it);
        }
        sink = t;
    });
    rows.push_back({"map add/find/delete", ours, theirs});
}

void priority(int n, std::vector<RRow>& rows)
{
    const std::vector<RValue> priorities = distinctReals(n, 3);
    const double ours = best([&] {
        CDS_Priority p;
        for (const RValue& v : priorities) p.ADD(v, v);
        double t = 0;
        while (!p.EMPTY()) t += p.DELETEMIN().VAL;
        sink = t;
    });
    const double theirs = best([&] {
        // Ordered by priority, so begin() is the minimum. Its value is read before the erase,
        // which invalidates the iterator.
        std::multimap<RValue, RValue, Less> p;
        for (const RValue& v : priorities) p.emplace(v, v);
        double t = 0;
        while (!p.empty()) {
            t += p.begin()->second.VAL;
            p.erase(p.begin());
        }
        sink = t;
    });
    rows.push_back({"priority add/delete-min", ours, theirs});
}

// Region operations on a 1000 x 100 grid; n / 100 regions of random corners.
void grid(int n, std::vector<RRow>& rows)
{
    // The grid has 100,000 cells whatever n is. Only the number of regions grows, from 100 at n =
    // 10,000 to 1,000 at n = 100,000.
    constexpr int W = 1000, H = 100;
    std::mt19937 rng(4);
    struct RRegion {
        int x1, y1, x2, y2;
    };
    std::vector<RRegion> regions;
    // The corners are drawn independently, so x1 may exceed x2 and y1 may exceed y2.
    for (int k = 0; k < n / 100; ++k)
        regions.push_back({static_cast<int>(rng() % W), static_cast<int>(rng() % H), static_cast<int>(rng() % W),
                           static_cast<int>(rng() % H)});
    const RValue one = RValue::real(1);
    const double ours = best([&] {
        CDS_Grid g;
        g.CREATE(W, H);
        for (int x = 0; x < W; ++x)
            for (int y = 0; y < H; ++y) g.CELL_OPERATION(1, x, y, RValue::real(x + y));
        double t = 0;
        for (int x = 0; x < W; ++x)
            for (int y = 0; y < H; ++y) t += g.GET_CELL(x, y).VAL;
        for (const RRegion& r : regions) {
            g.REGION_OPERATION(2, r.x1, r.y1, r.x2, r.y2, one);
            t += g.GET_SUM(r.x1, r.y1, r.x2, r.y2) + g.GET_MAX(r.x1, r.y1, r.x2, r.y2);
        }
        sink = t;
    });
    const double theirs = best([&] {
        // One flat block where cell (x, y) sits at x * H + y, so (2, 5) is at 205. With y in the
        // inner loop, the passes walk neighbouring memory.
        std::vector<RValue> g(static_cast<std::size_t>(W) * H);
        for (int x = 0; x < W; ++x)
            for (int y = 0; y < H; ++y) g[static_cast<std::size_t>(x) * H + y] = RValue::real(x + y);
        double t = 0;
        for (int x = 0; x < W; ++x)
            for (int y = 0; y < H; ++y) {
                const RValue v = g[static_cast<std::size_t>(x) * H + y];
                t += v.VAL;
            }
        for (const RRegion& r : regions) {
            // Puts the corners in order: x1 = 700 and x2 = 200 become 200 to 700, both ends
            // included. Without this the loops below would skip such a region.
            const int x1 = std::min(r.x1, r.x2), x2 = std::max(r.x1, r.x2);
            const int y1 = std::min(r.y1, r.y2), y2 = std::max(r.y1, r.y2);
            // The starting maximum would be the result for a region without reals. Here the cells
            // hold x + y or more, so the first one replaces it.
            double sum = 0, max = -100000000.0;
            for (int x = x1; x <= x2; ++x)
                for (int y = y1; y <= y2; ++y) {
                    RValue& cell = g[static_cast<std::size_t>(x) * H + y];
                    // Only real cells are changed, and the two passes below skip other kinds as
                    // well.
                    if (cell.KIND == VALUE_REAL) cell.VAL += 1;
                }
            // Two queries, two passes.
            for (int x = x1; x <= x2; ++x)
                for (int y = y1; y <= y2; ++y) {
                    const RValue& cell = g[static_cast<std::size_t>(x) * H + y];
                    if (cell.KIND == VALUE_REAL) sum += cell.VAL;
                }
            for (int x = x1; x <= x2; ++x)
                for (int y = y1; y <= y2; ++y) {
                    const RValue& cell = g[static_cast<std::size_t>(x) * H + y];
                    if (cell.KIND == VALUE_REAL) max = std::max(max, cell.VAL);
                }
            t += sum + max;
        }
        sink = t;
    });
    rows.push_back({"grid set/get/region", ours, theirs});
}

}  // namespace

int main()
{
    CGame game;
    double worst = 0;
    for (int n : {10000, 100000}) {
        // Starts empty for each size, so the rows of the smaller n are not printed twice.
        std::vector<RRow> rows;
        stack(n, rows);
        queue(n, rows);
        list(n, rows);
        map(n, rows);
        priority(n, rows);
        grid(n, rows);
        for (const RRow& r : rows) {
            // Above 1 the script structure is the slower one: 3 ms against 2 ms gives 1.50.
            const double ratio = r.ours / r.theirs;
            // Kept across both sizes, so the last line covers the whole run.
            worst = std::max(worst, ratio);
            std::printf("n=%-6d %-24s ours %9.3f ms  std %9.3f ms  ratio %.2f\n", n, r.name.c_str(), r.ours * 1e3,
                        r.theirs * 1e3, ratio);
        }
    }
    std::printf("ds_worst_ratio_vs_std=%.2f\n", worst);
    // The exit code does not depend on the ratios; a caller has to read the printed figure.
    return 0;
}
