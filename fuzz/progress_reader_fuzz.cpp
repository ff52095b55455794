// libFuzzer target for the save-file reader: any input must give a store or an error, never a crash, and a
// store that loads must write back to a file that loads to the same store.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include "platform/system/NrbfReader.h"
#include "progression/ProgressFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    NrbfGraph graph;
    std::string error;
    NrbfReader::Read(bytes, graph, &error);
    ProgressMaps maps;
    if (!ProgressFile::Decode(bytes, maps, &error)) return 0;
    std::string written = ProgressFile::Encode(maps);
    ProgressMaps again;
    if (!ProgressFile::Decode(written, again, &error) || ProgressFile::Encode(again) != written) std::abort();
    return 0;
}
