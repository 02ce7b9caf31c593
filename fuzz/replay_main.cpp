// Runs a harness once over files and folders of inputs, without libFuzzer: the seeds and every
// input that once failed stay a regression run for the ordinary build (`<harness>_replay DIR...`).
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

int runFile(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    return 1;
}

} // namespace

int main(int argc, char** argv) {
    int inputs = 0;
    for (int i = 1; i < argc; ++i) {
        const std::filesystem::path arg(argv[i]);
        if (std::filesystem::is_directory(arg)) {
            for (const auto& e : std::filesystem::recursive_directory_iterator(arg))
                if (e.is_regular_file())
                    inputs += runFile(e.path());
        } else if (std::filesystem::is_regular_file(arg)) {
            inputs += runFile(arg);
        } else {
            std::fprintf(stderr, "%s: no such input\n", argv[i]);
            return 2;
        }
    }
    // An empty input too: the smallest case every harness must take.
    LLVMFuzzerTestOneInput(nullptr, 0);
    std::printf("%d inputs\n", inputs + 1);
    return 0;
}
