// bench/figure.h — how every benchmark program reports: one line per figure.
//
// `name value unit (what it is compared with in the same run; goal ...: met|MISSED)`, so a run
// of bench/run-all.sh reads as a list of figures, each beside its comparison and its goal.
#pragma once

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace bench {

// Three significant figures, without an exponent for the values these programs print.
inline std::string num(double value) {
    char text[64];
    if (value != 0 && (value < 0.001 || value >= 1e7)) {
        std::snprintf(text, sizeof text, "%.3g", value);
    } else if (value >= 100) {
        std::snprintf(text, sizeof text, "%.0f", value);
    } else if (value >= 10) {
        std::snprintf(text, sizeof text, "%.1f", value);
    } else if (value >= 1) {
        std::snprintf(text, sizeof text, "%.2f", value);
    } else {
        std::snprintf(text, sizeof text, "%.3g", value);
    }
    return text;
}

// A figure with a goal; an empty goal prints the comparison alone.
inline void figure(const std::string &name, double value, const std::string &unit,
                   const std::string &comparison, const std::string &goal = {}, bool met = true) {
    std::string tail = comparison;
    if (!goal.empty()) {
        tail +=
            (tail.empty() ? "" : "; ") + std::string("goal ") + goal + (met ? ": met" : ": MISSED");
    }
    std::printf("%s %s %s (%s)\n", name.c_str(), num(value).c_str(), unit.c_str(), tail.c_str());
    std::fflush(stdout);
}

// A yes-or-no figure: `name yes|no (comparison; goal GOAL: met|MISSED)`.
inline void verdict(const std::string &name, bool yes, const std::string &comparison,
                    const std::string &goal) {
    std::printf("%s %s (%s; goal %s: %s)\n", name.c_str(), yes ? "yes" : "no", comparison.c_str(),
                goal.c_str(), yes ? "met" : "MISSED");
    std::fflush(stdout);
}

// A figure that could not be taken, and why.
inline void skipped(const std::string &name, const std::string &why) {
    std::printf("%s skipped (%s)\n", name.c_str(), why.c_str());
    std::fflush(stdout);
}

// The median and the 99th percentile (nearest rank) of a sample.
struct Spread {
    double median = 0, p99 = 0, max = 0;
    std::size_t count = 0;
};

inline Spread spread(std::vector<double> values) {
    Spread s;
    s.count = values.size();
    if (values.empty()) {
        return s;
    }
    std::sort(values.begin(), values.end());
    const auto rank = [&](double q) {
        std::size_t k = static_cast<std::size_t>(q * static_cast<double>(values.size()) + 0.999999);
        return values[std::clamp<std::size_t>(k, 1, values.size()) - 1];
    };
    s.median = rank(0.5);
    s.p99 = rank(0.99);
    s.max = values.back();
    return s;
}

} // namespace bench
