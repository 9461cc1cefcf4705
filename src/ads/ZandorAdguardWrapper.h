#pragma once

#include <memory>
#include <string>

#include "engine/core/Component.h"

namespace Zandor {

// Told once the maker's ad-guard plugin has finished initialising.
class IZandorAdguardInitCallback {
  public:
    virtual ~IZandorAdguardInitCallback() = default;
    virtual void onInitFinished() = 0;
};

// Receives the plugin's messages on the "ZandorAdguard" scene object.
class ZandorAdguardCallbackWrapper : public engine::Component {
  public:
    IZandorAdguardInitCallback* InitCallback() const { return mCallback; }
    void InitCallback(IZandorAdguardInitCallback* callback) { mCallback = callback; }
    // The plugin's answer; its text carries nothing the game needs.
    void onInitFinished(const std::string& text);

  private:
    IZandorAdguardInitCallback* mCallback = nullptr;
};

// The bridge to the ad-guard plugin. The callback must outlive the answer (the boot component,
// a persistent singleton, does).
class ZandorAdguardWrapper {
  public:
    static constexpr const char* OBJECT_NAME = "ZandorAdguard";
    // Errors of the plugin propagate to the caller.
    static void Initialize(const std::string& zandorUid, const std::string& zandorToken,
                           IZandorAdguardInitCallback* callback);
};

}  // namespace Zandor
