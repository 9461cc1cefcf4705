#pragma once

#include <string>

#include "engine/core/DataAsset.h"

namespace Zandor {

// A local reminder's texts (localisation ids). The desktop has no scheduled notifications, so
// scheduling and cancelling do nothing.
class LocalNotificationZD : public engine::DataAsset {
  public:
    std::string AlertTitleID;
    std::string AlertDescriptionID;

    template <class V>
    void Reflect(V& v) {
        v("AlertTitleID", AlertTitleID);
        v("AlertDescriptionID", AlertDescriptionID);
    }

    void ScheduleNotification(double /*time*/) {}
    void CancelNotification() {}
};

}  // namespace Zandor
