#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"

// The choice page of an account sign-in: the progress on this device beside the account's cloud
// copy, and a button to keep each.
class RestoreWithAccountGuiController : public engine::Component {
  public:
    static inline RestoreWithAccountGuiController* ins = nullptr;

    engine::Ref<engine::Text> levelDevice;
    engine::Ref<engine::Text> diamondDevice;
    engine::Ref<engine::Text> totalCoinDevice;
    engine::Ref<engine::Text> quantityCoinDevice;
    engine::Ref<engine::Text> levelAccount;
    engine::Ref<engine::Text> diamondAccount;
    engine::Ref<engine::Text> totalCoinAccount;
    engine::Ref<engine::Text> quantityCoinAccount;

    // The account column; a value that is not a number shows as "-". Then the device column.
    void SetAccountUiItem(const std::string& lvl, const std::string& diamond, const std::string& totalCoin,
                          const std::string& coin);
    void SetDeviceUiItem();
    void RestoreDeviceButton();
    void RestoreAccountButton();

  protected:
    void Awake() override;
    void OnDestroy() override;
};
