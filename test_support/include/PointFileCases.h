#ifndef POINTFILECASES_H
#define POINTFILECASES_H

// ".xyz" files as scanners and cloud tools write them, for every reader of the format:
// each gives one point a line (its first three numbers) or is refused naming a line.

#include <string>
#include <vector>

namespace PointFileCases
{
struct Case
{
    const char* name; // also the file's base name
    std::string text;
    int points;          // -1: refused
    double last[3];      // the last point read
    const char* refusal; // why the file is refused, naming the line
};

inline const std::vector<Case>& cases()
{
    static const std::vector<Case> all = {
        {"xyz", "1 2 3\n4 5 6\n7 8 9\n", 3, {7, 8, 9}, nullptr},
        {"colours", "1 2 3 255 0 0\n4 5 6 0 255 0\n7 8 9 0 0 255\n", 3, {7, 8, 9}, nullptr},
        {"normals", "1 2 3 0 0 1\n4 5 6 0 1 0\n7.5 -8 9e1 1 0 0\n", 3, {7.5, -8, 90}, nullptr},
        {"tabs", "1\t2\t3\n4\t5\t6\t0.5\n", 2, {4, 5, 6}, nullptr},
        {"crlf", "1 2 3\r\n4 5 6\r\n", 2, {4, 5, 6}, nullptr},
        {"blank_lines", "\n1 2 3\n\n  \n4 5 6\n\n", 2, {4, 5, 6}, nullptr},
        {"nan_in_the_middle",
         "1 2 3\nnan 5 6\n7 8 9\n",
         -1,
         {},
         "line 2 holds a coordinate that is no finite float"},
        {"header_line",
         "x y z\n1 2 3\n4 5 6\n",
         -1,
         {},
         "line 1 does not start with three numbers"},
        {"two_numbers", "1 2 3\n4 5\n7 8 9\n", -1, {}, "line 2 does not start with three numbers"},
        {"beyond_float",
         "1 2 3\n4 5 6\n7 8 1e39\n",
         -1,
         {},
         "line 3 holds a coordinate that is no finite float"},
    };
    return all;
}
} // namespace PointFileCases

#endif
