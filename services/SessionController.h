#pragma once

#include <cstdint>
#include <string>

#include "foundations/Singleton.h"

// This run's session id and clock, sent with every ad-revenue record. Kept across scene loads;
// one id per process, never stored.
class SessionController : public Singleton<SessionController> {
  public:
    // Empty until the component has started.
    const std::string& SessionId() const { return sessionId_; }
    // Milliseconds since the component started; 0 before.
    int64_t SessionUptime() const;

  protected:
    void Start() override;
    void OnDestroy() override;

  private:
    std::string sessionId_;
    // Real seconds since start at which the clock started; negative while there is none.
    double clockStart_ = -1;
    double stoppedAt_ = -1;
};
