// Support_CD.h: audio CD control as sequences of text commands to the "cdaudio" device,
// sent one by one through one sender that answers with the device's reply.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace quon {

// Hands one command to the device and gives its reply.
class ICDSender {
public:
    virtual ~ICDSender() = default;
    virtual std::string send(const std::string& command) = 0;
};

// This platform has no device for the commands: nothing is sent, every reply is empty,
// and so no disc is ever present.
class CSilentCDSender final : public ICDSender {
public:
    std::string send(const std::string&) override { return {}; }
};

// Installs a sender (nullptr: the silent one) and gives back the previous one.
std::unique_ptr<ICDSender> CD_SET_SENDER(std::unique_ptr<ICDSender> sender);

std::string SENDMCISTRING(const std::string& command);
// The decimal digits of a reply, in order, every other character dropped; 0 without
// digits. Past the 32-bit range it stays at the largest value.
std::int32_t MYSTRTOINT(std::string_view reply);

void CD_INIT();
bool CD_PRESENT();
std::int32_t CD_NUMBEROFTRACKS();
bool CD_PLAYING();
bool CD_PAUSED();
std::int32_t CD_TRACK();
std::int32_t CD_LENGTH();
std::int32_t CD_TRACKLENGTH(std::int32_t track);
std::int32_t CD_POSITION();
std::int32_t CD_TRACKPOSITION();
void CD_PLAY(std::int32_t first, std::int32_t last);
void CD_STOP();
void CD_PAUSE();
void CD_RESUME();
void CD_SETPOSITION(std::int32_t ms);
void CD_SETTRACKPOSITION(std::int32_t ms);
void CD_OPENDOOR();
void CD_CLOSEDOOR();

}  // namespace quon
