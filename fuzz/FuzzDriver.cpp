// Runs a fuzz target where libFuzzer is not there (the GCC test tree): every file of the corpus folders
// and files named on the command line first, then mutations of them (bytes changed, inserted, removed,
// pieces of two inputs spliced) from a fixed seed until -max_total_time seconds or -runs inputs have gone.
// A finding is what the sanitizers of the tree report, an input that runs longer than -timeout= seconds,
// or a process that grows past -rss_limit_mb= megabytes; the input that caused it is written to
// "crash-<program name>" in the working folder, so it can be kept as a regression case.
// Takes the libFuzzer options it knows (-max_total_time=, -runs=, -seed=, -timeout=, -rss_limit_mb=) and
// ignores the others.
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);
extern "C" __attribute__((weak)) int LLVMFuzzerInitialize(int* argc, char*** argv);
extern "C" __attribute__((weak)) void __sanitizer_set_death_callback(void (*callback)());

namespace
{
using Input = std::vector<uint8_t>;

Input ReadWhole(const std::filesystem::path& path)
{
    std::ifstream file(path, std::ios::binary);
    return Input(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

const Input* gRunning = nullptr;
// Made before the first input runs, so the handlers only read it.
std::string gCrashPath = "crash-input";

void Say(const char* text)
{
    if (write(2, text, std::strlen(text)) < 0)
        return;
}

// Called by the sanitizer runtime as it reports a finding, and from the alarm: only calls that are safe
// in a signal handler.
void WriteRunningInput()
{
    if (!gRunning)
        return;
    const int file = open(gCrashPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (file < 0)
        return;
    if (!gRunning->empty() && write(file, gRunning->data(), gRunning->size()) < 0)
        Say("could not write the input\n");
    close(file);
    Say("The input is in ");
    Say(gCrashPath.c_str());
    Say("\n");
}

unsigned gTimeoutSeconds = 0;
long gRssLimitMb = 0;

void Fail(const char* what)
{
    Say("==ERROR: ");
    Say(what);
    Say("\n");
    WriteRunningInput();
    std::_Exit(1);
}

void OnAlarm(int)
{
    Fail("an input ran longer than the timeout");
}

void Run(const Input& input)
{
    gRunning = &input;
    if (gTimeoutSeconds)
        alarm(gTimeoutSeconds);
    LLVMFuzzerTestOneInput(input.empty() ? nullptr : input.data(), input.size());
    alarm(0);
    if (gRssLimitMb > 0)
    {
        rusage usage{};
        if (getrusage(RUSAGE_SELF, &usage) == 0 && usage.ru_maxrss / 1024 > gRssLimitMb)
            Fail("the process grew past the memory limit");
    }
}

Input Mutate(const std::vector<Input>& corpus, std::mt19937_64& random)
{
    Input input = corpus[random() % corpus.size()];
    const int steps = 1 + int(random() % 8);
    for (int i = 0; i < steps; ++i)
    {
        const size_t at = input.empty() ? 0 : random() % input.size();
        switch (random() % 6)
        {
        case 0: // one byte anything
            if (!input.empty())
                input[at] = uint8_t(random());
            break;
        case 1: // one bit
            if (!input.empty())
                input[at] ^= uint8_t(1u << (random() % 8));
            break;
        case 2: // a byte at the extremes, where lengths and counts break
        {
            static const uint8_t kInteresting[] = {0x00, 0x01, 0x7f, 0x80, 0xff, 0xfe, '"', '{', '[', '\\'};
            input.insert(input.begin() + long(at), kInteresting[random() % sizeof(kInteresting)]);
            break;
        }
        case 3: // a run removed
            if (!input.empty())
                input.erase(input.begin() + long(at), input.begin() + long(std::min(input.size(), at + 1 + random() % 16)));
            break;
        case 4: // a run repeated
            if (!input.empty())
            {
                const size_t length = std::min(input.size() - at, size_t(1 + random() % 32));
                Input piece(input.begin() + long(at), input.begin() + long(at + length));
                input.insert(input.begin() + long(random() % (input.size() + 1)), piece.begin(), piece.end());
            }
            break;
        default: // a piece of another input spliced in
        {
            const Input& other = corpus[random() % corpus.size()];
            if (!other.empty())
            {
                const size_t from = random() % other.size();
                const size_t length = std::min(other.size() - from, size_t(1 + random() % 64));
                input.insert(input.begin() + long(at), other.begin() + long(from), other.begin() + long(from + length));
            }
            break;
        }
        }
        if (input.size() > 1 << 16)
            input.resize(1 << 16);
    }
    return input;
}
} // namespace

int main(int argc, char** argv)
{
    gCrashPath = "crash-" + std::filesystem::path(argv[0]).filename().string();
    if (__sanitizer_set_death_callback)
        __sanitizer_set_death_callback(&WriteRunningInput);
    if (LLVMFuzzerInitialize)
        LLVMFuzzerInitialize(&argc, &argv);
    double seconds = 0.0;
    long runs = -1;
    uint64_t seed = 1;
    std::vector<Input> corpus;
    for (int i = 1; i < argc; ++i)
    {
        const std::string arg = argv[i];
        if (arg.rfind("-max_total_time=", 0) == 0)
            seconds = std::atof(arg.c_str() + 16);
        else if (arg.rfind("-runs=", 0) == 0)
            runs = std::atol(arg.c_str() + 6);
        else if (arg.rfind("-seed=", 0) == 0)
            seed = std::strtoull(arg.c_str() + 6, nullptr, 10);
        else if (arg.rfind("-timeout=", 0) == 0)
            gTimeoutSeconds = unsigned(std::atoi(arg.c_str() + 9));
        else if (arg.rfind("-rss_limit_mb=", 0) == 0)
            gRssLimitMb = std::atol(arg.c_str() + 14);
        else if (arg.rfind("-", 0) == 0)
            continue;
        else if (std::filesystem::is_directory(arg))
        {
            for (const auto& entry : std::filesystem::recursive_directory_iterator(arg))
                if (entry.is_regular_file())
                    corpus.push_back(ReadWhole(entry.path()));
        }
        else
            corpus.push_back(ReadWhole(arg));
    }
    if (corpus.empty())
        corpus.emplace_back();
    std::signal(SIGALRM, &OnAlarm);
    for (const Input& input : corpus)
        Run(input);
    std::mt19937_64 random(seed);
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    long done = 0;
    while ((runs < 0 || done < runs) && (runs >= 0 || std::chrono::steady_clock::now() < end))
    {
        const Input input = Mutate(corpus, random);
        Run(input);
        ++done;
    }
    gRunning = nullptr;
    std::printf("Done: %zu corpus inputs and %ld mutations, no finding\n", corpus.size(), done);
    return 0;
}
