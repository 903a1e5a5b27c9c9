#pragma once
// A sound device that hands every call on to a real one, for tests and
// benchmarks that watch what the player asks of OpenAL Soft.

#include "player/sounddevice.h"

#include <memory>

class ForwardingDevice : public modDirectX::SoundDevice {
public:
    explicit ForwardingDevice(std::unique_ptr<modDirectX::SoundDevice> real)
        : real_(std::move(real)) {}

    double leadSeconds() const override { return real_->leadSeconds(); }
    std::optional<qint32> createBuffer(int n, modDirectX::DecodedSound sound) override {
        return real_->createBuffer(n, std::move(sound));
    }
    std::optional<qint32> shareBuffer(int n, int from) override { return real_->shareBuffer(n, from); }
    void stop(int n) override { real_->stop(n); }
    void play(int n, qint64 skipFrames, double dueMs, qint64 sliceFrames) override {
        real_->play(n, skipFrames, dueMs, sliceFrames);
    }
    void release(int n) override { real_->release(n); }
    void startTiming() override { real_->startTiming(); }
    void keepTime() override { real_->keepTime(); }

private:
    std::unique_ptr<modDirectX::SoundDevice> real_;
};
