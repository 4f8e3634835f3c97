// The score report as the server receives it: codec letters, or the text they carry. Whatever
// reads as a report must be exactly what the game would have built for it.
#include "ReportCheck.h"
#include "game/ScoreReport.h"
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    if (const auto report = ScoreReport::Parse(input)) {
        if (ScoreReport::Build(*report) != input) __builtin_trap();
        scores::ReportProblem(*report);
    }
    if (const auto report = ScoreReport::Decode(input)) {
        if (ScoreReport::Encode(ScoreReport::Build(*report)) != input) __builtin_trap();
        scores::ReportProblem(*report);
    }
    return 0;
}
