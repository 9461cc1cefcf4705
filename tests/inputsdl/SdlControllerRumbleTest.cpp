// Controller rumble through SDL, with a virtual game controller standing in for a real one.
#include <gtest/gtest.h>

#include <vector>

#include "engine/inputsdl/SdlControllerRumble.h"

using namespace engine;

namespace {

struct Motors {
    std::vector<std::pair<Uint16, Uint16>> calls;
};

int SDLCALL RecordRumble(void* userdata, Uint16 low, Uint16 high) {
    static_cast<Motors*>(userdata)->calls.emplace_back(low, high);
    return 0;
}

// Attaches a virtual controller with rumble motors; returns its device index or -1.
int AttachController(Motors& motors) {
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.name = "Test pad";
    desc.userdata = &motors;
    desc.Rumble = RecordRumble;
    return SDL_JoystickAttachVirtualEx(&desc);
}

TEST(SdlControllerRumbleTest, NoControllerRumblesNothing) {
    SdlControllerRumble rumble;
    if (rumble.controllerCount() > 0) GTEST_SKIP() << "a real controller is connected";
    EXPECT_FALSE(rumble.Rumble(1, 1, 100));
    SDL_Event gone{};
    gone.type = SDL_CONTROLLERDEVICEREMOVED;
    gone.cdevice.which = 1234;
    EXPECT_TRUE(rumble.Handle(gone));
    SDL_Event other{};
    other.type = SDL_KEYDOWN;
    EXPECT_FALSE(rumble.Handle(other));
}

TEST(SdlControllerRumbleTest, ConnectedControllerRumblesUntilItIsUnplugged) {
    SdlControllerRumble rumble;
    Motors motors;
    const int index = AttachController(motors);
    ASSERT_GE(index, 0) << SDL_GetError();
    SDL_Event added{};
    added.type = SDL_CONTROLLERDEVICEADDED;
    added.cdevice.which = index;
    const std::size_t before = rumble.controllerCount();
    rumble.Handle(added);
    rumble.Handle(added);  // SDL may report one controller twice (at start and as an event)
    ASSERT_EQ(rumble.controllerCount(), before + 1);

    EXPECT_TRUE(rumble.Rumble(1.f, 0.5f, 100));
    ASSERT_FALSE(motors.calls.empty());
    EXPECT_EQ(motors.calls.back().first, 0xFFFF);
    EXPECT_EQ(motors.calls.back().second, 0x7FFF);

    SDL_Event removed{};
    removed.type = SDL_CONTROLLERDEVICEREMOVED;
    removed.cdevice.which = SDL_JoystickGetDeviceInstanceID(index);
    rumble.Handle(removed);
    EXPECT_EQ(rumble.controllerCount(), before);
    motors.calls.clear();  // closing the controller stopped its motors
    rumble.Rumble(1.f, 1.f, 100);
    EXPECT_TRUE(motors.calls.empty());
    SDL_JoystickDetachVirtual(index);
}

}  // namespace
