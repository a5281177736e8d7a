#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// The store's record of where the install came from. This machine installs nothing from a
// store: the answer is an organic install's text. Tests script the answer.
class InstallReferrer {
  public:
    struct Answer {
        bool ok = true;
        std::string referrer;
    };
    using Callback = std::function<void(bool ok, const std::string& referrer)>;

    static constexpr std::string_view kOrganic = "utm_source=google-play&utm_medium=organic";
    // Longest referrer value kept in an analytics event name.
    static constexpr size_t kMaxNamePart = 30;

    // Answers at once.
    static void Ask(const Callback& callback);
    static void Script(std::optional<Answer> answer);
    static int askCount();

    static std::vector<std::string> Split(std::string_view referrer);
    // The value of a "key=value" part (the whole part when its key is another), URL-decoded,
    // with only letters, digits and '_' kept, at most kMaxNamePart of them.
    static std::string EventPart(std::string_view part, std::string_view keyWithEquals);
};

}  // namespace platform
