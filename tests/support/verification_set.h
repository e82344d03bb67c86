#pragma once

// The verification set of the revised SGP4 report, as its tests and the SGP4 benchmark read it:
// the element-set file's lines, and the times each set is propagated to.

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

// The lines of a file, without their line ends (LF or CR LF).
inline std::vector<std::string> FileLines(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<std::string> lines;
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

// The times, minutes from the epoch, of a set of the verification set as the reference steps
// them, from the start, stop and step after column 69 of its line 2: the epoch, then start to
// stop by step (added up in doubles), and the stop itself when the steps miss it.
inline std::vector<double> VerificationTimes(const std::string& line2) {
    std::istringstream fields(line2.substr(69));
    double start = 0, stop = 0, step = 0;
    fields >> start >> stop >> step;
    std::vector<double> times{0.0};
    double t = start;
    for (; t <= stop; t += step)
        if (!(t == 0.0 && start == 0.0))
            times.push_back(t);
    if (t - stop < step - 1e-6)
        times.push_back(stop);
    return times;
}
