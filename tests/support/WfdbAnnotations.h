#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

// A reader of WFDB (MIT-format) annotation files for tests on the shared reference records: the
// 24-hour beat series of nsr2db carry no signal, only annotations on a 128 Hz time base.
namespace zazudi::test {

struct WfdbAnnotation {
    std::int64_t sample = 0;  // ticks from the start of the record
    int code = 0;             // 1 N, 5 V, 8 A, 14 noise, ... (WFDB's ecgcodes)
};

// The annotations of a file, in file order. Throws std::runtime_error for a file that cannot be
// read or that ends inside an annotation.
std::vector<WfdbAnnotation> readWfdbAnnotations(const std::filesystem::path& file);

// True for the codes that mark a beat (N L R a V F J A S E j / Q B ? e n f r).
bool isWfdbBeat(int code);

// The sampling (tick) rate of a record from its ".hea" header ("nsr001 0 128 0" -> 128).
double wfdbRecordRate(const std::filesystem::path& headerFile);

// "tests/data/nsr2db/<record>" without extension, the copy kept in the repository: the annotations
// are "<record>.ecg".
std::filesystem::path nsr2dbRecord(const std::string& record);

} // namespace zazudi::test
