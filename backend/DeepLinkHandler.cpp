/*
 * Carries a link from the platform to one of a fixed set of operations. The launch intent and the
 * listener both end in ProcessDeepLink, which takes the name out with MethodOf and passes it to
 * ExecuteMethod for the check against kAllowed. A permitted name runs through InvokeByName, at
 * once when ServerApi::ins is set, otherwise after DelayedCall has waited for it. A single
 * instance does this work; `executed_`, `refused_` and the counters only feed the state dump.
 */
#include "backend/DeepLinkHandler.h"

#include <stdexcept>

#include "backend/ServerApi.h"
#include "engine/core/GameObject.h"
#include "engine/core/Statics.h"
#include "foundations/ENUM_prefsKeys.h"
#include "foundations/UplayerPrefs.h"
#include "platform/AndroidBridge.h"
#include "platform/DeviceLog.h"

namespace {
engine::StaticReset reset([] { DeepLinkHandler::instance = nullptr; });

// Names are matched exactly, including case. A name added here also needs its branch in
// InvokeByName, or it would be accepted and then run nothing.
constexpr const char* kAllowed[] = {"StartGame", "OtherMethod"};

// A link is outside text: the device log escapes its control, line and direction characters,
// and a long one is cut.
std::string Printable(std::string_view text) {
    // The cut applies to the whole log line, prefix included: at most 2048 bytes of it, then
    // "...".
    std::string out(text.substr(0, DeepLinkHandler::kMaxLinkLength));
    if (text.size() > DeepLinkHandler::kMaxLinkLength) out += "...";
    return out;
}

void Info(const std::string& line) {
    platform::DeviceLog::Write(engine::LogLevel::Info, Printable(line));
}
void Warn(const std::string& line) {
    platform::DeviceLog::Write(engine::LogLevel::Warning, Printable(line));
}
void Fail(const std::string& line) {
    platform::DeviceLog::Write(engine::LogLevel::Error, Printable(line));
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// "%XX" becomes its byte; a "%" without two hexadecimal digits after it is refused.
std::string Unescape(std::string_view text) {
    // Only percent escapes are converted, a "+" stays as it is. "%53tartGame" gives 5 * 16 + 3 =
    // 83, the letter "S", and so "StartGame".
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            out += text[i];
            continue;
        }
        // Both digits must lie inside the text: at the end of "ab%4", i is 2 and i + 2 is the
        // size, so the escape counts as broken.
        const int high = i + 2 < text.size() ? HexDigit(text[i + 1]) : -1;
        const int low = i + 2 < text.size() ? HexDigit(text[i + 2]) : -1;
        if (high < 0 || low < 0) throw std::invalid_argument("a broken percent escape in the method name");
        out += static_cast<char>(high * 16 + low);
        i += 2;
    }
    return out;
}

// Empty pieces are kept: "a==b" gives "a", "" and "b", and an empty text gives one empty piece.
// The pieces are views into `text` and must not outlive it.
std::vector<std::string_view> Split(std::string_view text, char at) {
    std::vector<std::string_view> pieces;
    size_t start = 0;
    while (true) {
        const size_t end = text.find(at, start);
        pieces.push_back(text.substr(start, end == std::string_view::npos ? text.npos : end - start));
        if (end == std::string_view::npos) return pieces;
        start = end + 1;
    }
}

std::string Key(ENUM_prefsKeys key) {
    return ToString(key);
}
}  // namespace

void DeepLinkHandler::Awake() {
    // The first instance stays. The return leaves `instance` alone, and the same comparison in
    // Start keeps a duplicate from reading the intent or adding a listener.
    if (instance && instance != this) {
        Warn("DeepLinkHandler: Duplicate instance found, destroying this one");
        engine::GameObject::Destroy(&gameObject());
        return;
    }
    instance = this;
    engine::GameObject::DontDestroyOnLoad(&gameObject());
    Info("DeepLinkHandler: Instance created");
    const size_t handlers = engine::GameObject::FindObjectsOfType<DeepLinkHandler>(true).size();
    if (handlers > 1) Warn("Multiple DeepLinkHandler instances found: " + std::to_string(handlers));
}

void DeepLinkHandler::Start() {
    if (instance != this) return;
    const int processed = UplayerPrefs::GetInt(Key(ENUM_prefsKeys::hasProccessedDeeplink), 0);
    Info("DeepLinkHandler: hasProccessedDeeplink = " + std::to_string(processed));
    // With the stored value 1 neither the launch link is read nor the listener added, so later
    // links are not handled by this instance either.
    if (processed == 1) {
        Info("DeepLinkHandler: StartGame method already processed, skipping execution");
        return;
    }
    Info("DeepLinkHandler: Initializing DeepLinkHandler");
    Info("DeepLinkHandler: Start method called");
    // This engine reports no launch link of its own; the launch intent carries it.
    ReadAndroidIntent();
    // The listener can be called after this component is gone, so it holds a Ref and tests it
    // instead of capturing a bare `this`.
    engine::Ref<DeepLinkHandler> self(this);
    platform::AndroidBridge::AddDeepLinkListener([self](const std::string& link) {
        if (self) self->OnDeepLinkActivated(link);
    });
    subscribed_ = true;
}

void DeepLinkHandler::OnDestroy() {
    // The comparison keeps a destroyed duplicate from clearing the pointer to the surviving
    // instance.
    if (instance == this) instance = nullptr;
}

void DeepLinkHandler::ReadAndroidIntent() {
    Info("DeepLinkHandler: Getting Android intent data");
    try {
        const std::string data = platform::AndroidBridge::IntentDataString();
        if (data.empty()) {
            Info("DeepLinkHandler: No deep link found in Android intent");
            return;
        }
        Info("DeepLinkHandler: Cold start deep link found: " + data);
        ++linksReceived_;
        ProcessDeepLink(data);
    } catch (const std::exception& e) {
        Fail(std::string("DeepLinkHandler: Deep link intent error: ") + e.what());
    }
}

void DeepLinkHandler::OnDeepLinkActivated(const std::string& link) {
    ++linksReceived_;
    Info("DeepLinkHandler: Deep link activated with URL: " + link);
    ProcessDeepLink(link);
}

void DeepLinkHandler::ProcessDeepLink(const std::string& link) {
    Info("DeepLinkHandler: Processing deep link: " + link);
    try {
        // An overlong link or a broken escape throws and is logged below; a link that merely names
        // no method ends quietly.
        const std::optional<std::string> method = MethodOf(link);
        if (!method) return;
        Info("DeepLinkHandler: Method found in URL: " + *method);
        ExecuteMethod(*method);
    } catch (const std::exception& e) {
        Fail(std::string("DeepLinkHandler: URL processing failed: ") + e.what());
    }
}

std::optional<std::string> DeepLinkHandler::MethodOf(std::string_view link) {
    // The length is tested before any splitting, so the work on one link stays bounded.
    if (link.size() > kMaxLinkLength)
        throw std::invalid_argument("the link is longer than " + std::to_string(kMaxLinkLength) +
                                    " characters");
    const size_t query = link.find('?');
    if (query == std::string_view::npos) return std::nullopt;
    for (std::string_view piece : Split(link.substr(query + 1), '&')) {
        const std::vector<std::string_view> parts = Split(piece, '=');
        if (parts.size() == 2 && parts[0] == "method") return Unescape(parts[1]);
    }
    return std::nullopt;
}

bool DeepLinkHandler::IsAllowed(std::string_view name) {
    for (const char* allowed : kAllowed)
        if (name == allowed) return true;
    return false;
}

void DeepLinkHandler::ExecuteMethod(const std::string& name) {
    Info("DeepLinkHandler: Attempting to execute method: " + name);
    // The check sees the name after unescaping, the same text that would be run, so an escaped
    // spelling cannot differ from what was checked.
    const bool allowed = IsAllowed(name);
    Info("DeepLinkHandler: Method validation check: " + name + " is " + (allowed ? "valid" : "invalid"));
    if (!allowed) {
        Warn("DeepLinkHandler: Invalid method requested: " + name);
        refused_.push_back(Printable(name));
        return;
    }
    if (AppIsReady()) {
        Info("DeepLinkHandler: App is ready, executing method immediately");
        InvokeByName(name, 0);
        return;
    }
    Info("DeepLinkHandler: App not ready, queuing delayed execution");
    // Each link that arrives early gets its own waiting routine; a later one does not replace an
    // earlier one.
    StartCoroutine(DelayedCall(name));
}

bool DeepLinkHandler::AppIsReady() const {
    if (ServerApi::ins) {
        Info("DeepLinkHandler: App is ready with RestoreWithAccountGuiController available");
        return true;
    }
    Info("DeepLinkHandler: App ready check: Not ready");
    return false;
}

// Takes the name by value because the routine outlives the call that started it, and with it the
// caller's string.
engine::Routine DeepLinkHandler::DelayedCall(std::string name) {
    ++waiting_;
    Info("DeepLinkHandler: Starting delayed method call for: " + name);
    while (!AppIsReady()) co_await engine::NextFrame();
    Info("DeepLinkHandler: Executing delayed method: " + name);
    // The count covers only the wait for readiness. The further five seconds before the call are
    // no longer included.
    --waiting_;
    InvokeByName(name, kDelayedCallSeconds);
}

// Only allowed names reach here, so the lookup by name has an operation for each.
void DeepLinkHandler::InvokeByName(const std::string& name, double delaySeconds) {
    engine::Ref<DeepLinkHandler> self(this);
    // The call may come seconds later, so the lambda keeps its own copy of the name.
    const std::string called = name;
    Invoke(name, delaySeconds, [self, called] {
        if (!self) return;
        if (called == "StartGame") self->StartGame();
        if (called == "OtherMethod") self->OtherMethod();
    });
}

void DeepLinkHandler::StartGame() {
    executed_.push_back("StartGame");
    Info("DeepLinkHandler: StartGame: the game is open");
}

void DeepLinkHandler::OtherMethod() {
    executed_.push_back("OtherMethod");
    Info("DeepLinkHandler: OtherMethod called");
}

nlohmann::json DeepLinkHandler::DumpState() const {
    return {{"hasProccessedDeeplink", UplayerPrefs::GetInt(Key(ENUM_prefsKeys::hasProccessedDeeplink), 0)},
            {"subscribed", subscribed_},
            {"linksReceived", linksReceived_},
            {"waiting", waiting_},
            {"executed", executed_},
            {"refused", refused_}};
}
