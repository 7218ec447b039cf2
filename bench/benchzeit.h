// Timing for the benchmarks: a pass repeated, min / median / max in ms.
#pragma once

#include <QElapsedTimer>
#include <algorithm>
#include <functional>
#include <vector>

namespace bench {

struct Zeiten {
    double min, median, max;
};

inline Zeiten auswerten(std::vector<double> t)
{
    std::sort(t.begin(), t.end());
    return {t.front(), t[t.size() / 2], t.back()};
}

inline double messeEinmal(const std::function<void()>& f)
{
    QElapsedTimer e;
    e.start();
    f();
    return e.nsecsElapsed() / 1e6;
}

inline Zeiten messen(int runden, const std::function<void()>& f)
{
    std::vector<double> t;
    for (int i = 0; i < runden; ++i) t.push_back(messeEinmal(f));
    return auswerten(t);
}

}  // namespace bench
