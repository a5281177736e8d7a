/*
 * Turns each message into one escaped line and delivers it to a log file, to memory and, unless it
 * is Info, to the engine's log. Write escapes the text first and passes the line to Append, which
 * finds the data folder, opens or rotates the file and writes. openLog carries the descriptor
 * between calls and is replaced when the folder changes. A failure to open or write the file does
 * not stop the line from being kept in memory.
 */
#include "platform/DeviceLog.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <deque>
#include <filesystem>
#include <optional>
#include <utility>

#include "engine/core/Application.h"
#include "engine/core/FileInput.h"
#include "engine/core/Statics.h"

namespace platform {
namespace {

// The open file of the data folder in use; a refused one is tried again only for another folder.
struct OpenLog {
    std::filesystem::path file;
    int fd = -1;
    bool refused = false;

    void Close() {
        if (fd >= 0) ::close(fd);
        fd = -1;
    }
};

std::deque<DeviceLog::Line> kept;
std::vector<DeviceLog::Line> shown;
OpenLog openLog;
engine::StaticReset reset([] {
    kept.clear();
    shown.clear();
    openLog.Close();
    openLog = OpenLog{};
});

bool Open(const std::filesystem::path& file) {
    std::string problem;
    openLog.file = file;
    openLog.fd = engine::FileInput::OpenForAppend(file, problem);
    openLog.refused = openLog.fd < 0;
    if (openLog.refused) engine::Debug::LogWarning("The device log is not written: " + problem);
    return !openLog.refused;
}

void Append(engine::LogLevel level, const std::string& text) {
    const std::filesystem::path& folder = engine::Application::persistentDataPath();
    if (folder.empty()) return;
    const std::filesystem::path file = folder / DeviceLog::kFileName;
    // Open stores the path even when opening fails, so a refused file compares equal next time and
    // the call ends at the descriptor check below, without a second attempt or warning.
    if (file != openLog.file) {
        openLog.Close();
        if (!Open(file)) return;
    }
    if (openLog.fd < 0) return;
    struct stat node {};
    // The size is checked before writing, so the file may pass the limit by its last line. The
    // rename replaces an earlier .1 file.
    if (::fstat(openLog.fd, &node) == 0 && static_cast<size_t>(node.st_size) > DeviceLog::kMaxFileBytes) {
        openLog.Close();
        std::error_code ec;
        std::filesystem::rename(file, folder / (std::string(DeviceLog::kFileName) + ".1"), ec);
        if (!Open(file)) return;
    }
    static constexpr const char* kLevel[] = {"I ", "W ", "E "};
    const std::string line = kLevel[static_cast<int>(level)] + text + '\n';
    size_t done = 0;
    // write may accept only part of the line, so the rest is offered again; an error drops what is
    // left.
    while (done < line.size()) {
        const ssize_t n = ::write(openLog.fd, line.data() + done, line.size() - done);
        if (n <= 0) break;
        done += static_cast<size_t>(n);
    }
}

// The code point of the UTF-8 sequence at `text[i]` when it breaks a line or turns the text's
// direction (NEL, LS, PS, ALM, LRM, RLM, the embeddings, overrides and isolates), with its length.
std::optional<std::pair<unsigned, size_t>> LayoutControl(std::string_view text, size_t i) {
    // Reads past the end give 0, which matches no continuation byte, so a sequence cut short is
    // not taken for a control.
    auto byte = [&](size_t k) { return i + k < text.size() ? static_cast<unsigned char>(text[i + k]) : 0u; };
    unsigned point = 0;
    size_t length = 0;
    if (byte(0) == 0xc2 && byte(1) == 0x85) {
        point = 0x85, length = 2;
    } else if (byte(0) == 0xd8 && byte(1) == 0x9c) {
        point = 0x61c, length = 2;
    } else if (byte(0) == 0xe2 && (byte(1) == 0x80 || byte(1) == 0x81) && byte(2) >= 0x80 &&
               byte(2) <= 0xbf) {
        // For example e2 81 a6 gives 0x2000 | 0x40 | 0x26 = 0x2066, an isolate.
        point = 0x2000 | ((byte(1) & 0x3fu) << 6) | (byte(2) & 0x3fu), length = 3;
    }
    const bool control = point == 0x85 || point == 0x61c || point == 0x200e || point == 0x200f ||
                         point == 0x2028 || point == 0x2029 || (point >= 0x202a && point <= 0x202e) ||
                         (point >= 0x2066 && point <= 0x2069);
    if (!control) return std::nullopt;
    return std::pair{point, length};
}

}  // namespace

std::string DeviceLog::Escaped(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        char code[12];
        if (c == '\n') {
            out += "\\n";
        } else if (c == '\r') {
            out += "\\r";
        } else if (c < 0x20 || c == 0x7f) {
            std::snprintf(code, sizeof code, "\\x%02x", c);
            out += code;
        } else if (const auto control = LayoutControl(text, i)) {
            std::snprintf(code, sizeof code, "\\u%04x", control->first);
            out += code;
            // The loop adds the last step itself, so a three-byte sequence moves i by 2 here.
            i += control->second - 1;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

void DeviceLog::Write(engine::LogLevel level, std::string_view text) {
    std::string line = Escaped(text);
    Append(level, line);
    if (level != engine::LogLevel::Info) engine::Debug::Write(level, line);
    if (kept.size() >= kKeptLines) kept.pop_front();
    kept.push_back({level, std::move(line)});
}

const std::vector<DeviceLog::Line>& DeviceLog::lines() {
    // The copy is rebuilt at each call, so a reference from an earlier call shows the new lines
    // too.
    shown.assign(kept.begin(), kept.end());
    return shown;
}

}  // namespace platform
