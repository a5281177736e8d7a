#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/core/StateDump.h"

// Takes the links that open the game, the one it was launched with and those that arrive while
// it runs, reads the operation their query names in "method", and runs it when it is one of
// the allowed names, once the app is ready. Lives for the whole process run. Every step writes
// to the device log directly.
class DeepLinkHandler : public engine::Component, public engine::StateSource {
  public:
    static constexpr double kDelayedCallSeconds = 5;
    // A longer link is refused before it is looked at.
    static constexpr size_t kMaxLinkLength = 2048;
    static inline DeepLinkHandler* instance = nullptr;

    // The operation name of a link's query: the first "&"-piece that splits at "=" into exactly
    // "method" and a value, the value percent-unescaped. None when there is none; throws
    // std::invalid_argument for a link that cannot be read (too long, a broken escape).
    static std::optional<std::string> MethodOf(std::string_view link);
    static bool IsAllowed(std::string_view name);

    // The link handler, for the link the app was launched with and each one delivered later.
    void OnDeepLinkActivated(const std::string& link);
    void ExecuteMethod(const std::string& name);

    // The operations a link may name. The link has already brought the game to the front, so
    // neither changes the game.
    void StartGame();
    void OtherMethod();

    std::string StateName() const override { return "DeepLinkHandler"; }
    nlohmann::json DumpState() const override;

  protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

  private:
    void ProcessDeepLink(const std::string& link);
    void ReadAndroidIntent();
    bool AppIsReady() const;
    void InvokeByName(const std::string& name, double delaySeconds);
    engine::Routine DelayedCall(std::string name);

    bool subscribed_ = false;
    int linksReceived_ = 0;
    std::vector<std::string> executed_;
    std::vector<std::string> refused_;
    int waiting_ = 0;
};
