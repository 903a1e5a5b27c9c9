#include "player/openaldevice.h"

#include "player/onsetclock.h"
#include "support/platform.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>
#include <QElapsedTimer>
#include <QThread>
#include <algorithm>
#include <array>
#include <cmath>
#include <memory>

namespace modDirectX {
namespace {

// One source per sample number, mono or stereo; ask for room for all of either.
constexpr ALCint kSourcesOfEachKind = 256;
// How late the scheduler may notice a note with its sound still beginning on
// the note's frame: the play loop polls every 5 ms and sleeps a little longer
// than asked.
constexpr double kNoticeAllowanceMs = 8.0;
// The mixer of OpenAL Soft 1.19 runs up to half a period late (it sleeps half
// a period between looks at the time), so while it keeps up its clock stands
// up to a period and a half below where it stands just after mixing; the
// clock seam's readings add up to a millisecond to that.
constexpr double kPeriodsOfDelay = 1.5;
constexpr double kReadingStepMs = 1.0;
// What OpenAL Soft mixes at when the device does not say.
constexpr ALCint kDefaultRate = 44100;
constexpr double kDefaultPeriodFrames = 1024.0;
// The comparison of the clocks at the start of playback looks this long
// beyond one period and a half, so that it spans several of the clock seam's
// millisecond steps, reading both clocks this often.
constexpr qint64 kTimingMarginUs = 5000;
constexpr unsigned long kTimingReadEveryUs = 200;

struct DeviceClose {
    void operator()(ALCdevice* device) const noexcept { alcCloseDevice(device); }
};
struct ContextDestroy {
    void operator()(ALCcontext* context) const noexcept {
        if (alcGetCurrentContext() == context) alcMakeContextCurrent(nullptr);
        alcDestroyContext(context);
    }
};

class OpenAlDevice final : public SoundDevice {
public:
    OpenAlDevice(std::unique_ptr<ALCdevice, DeviceClose> device,
                 std::unique_ptr<ALCcontext, ContextDestroy> context)
        : device_(std::move(device))
        , context_(std::move(context))
        , rate_(deviceInteger(ALC_FREQUENCY, kDefaultRate))
        , periodFrames_(periodOf(deviceInteger(ALC_REFRESH, 0)))
        , clock_(rate_ / 1000.0, kPeriodsOfDelay * periodFrames_ + kReadingStepMs * rate_ / 1000.0) {
        // The device's mixing clock tells where the next mix begins; without
        // it, only the scheduler's lateness can be made up for.
        if (alcIsExtensionPresent(device_.get(), "ALC_SOFT_device_clock"))
            deviceClock_ = reinterpret_cast<LPALCGETINTEGER64VSOFT>(
                alcGetProcAddress(device_.get(), "alcGetInteger64vSOFT"));
    }

    ~OpenAlDevice() override {
        for (int n = 0; n < int(slots_.size()); ++n) {
            release(n);
            if (slots_[size_t(n)].source != 0) alDeleteSources(1, &slots_[size_t(n)].source);
        }
    }

    double leadSeconds() const override {
        return (kPeriodsOfDelay * periodFrames_ / rate_) + (kReadingStepMs + kNoticeAllowanceMs) / 1000.0;
    }

    std::optional<qint32> createBuffer(int n, DecodedSound sound) override {
        Slot* slot = slotOf(n);
        if (!slot || (sound.channels != 1 && sound.channels != 2) || sound.frames() <= 0) return std::nullopt;
        release(n);
        if (slot->source == 0 && !makeSource(*slot)) return std::nullopt;
        alGetError();
        auto buffer = std::make_shared<Buffer>();
        alGenBuffers(1, &buffer->id);
        if (alGetError() != AL_NO_ERROR) return std::nullopt;
        alBufferData(buffer->id, sound.channels == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16,
                     sound.samples.data(), ALsizei(sound.samples.size() * sizeof(qint16)), sound.rate);
        return attach(*slot,
                      Slot{slot->source, std::move(buffer), sound.rate, sound.leadFrames, sound.frames()});
    }

    std::optional<qint32> shareBuffer(int n, int from) override {
        Slot* slot = slotOf(n);
        const Slot* source = slotOf(from);
        if (!slot || !source || !source->buffer || n == from) return std::nullopt;
        const Slot shared = *source;
        release(n);
        if (slot->source == 0 && !makeSource(*slot)) return std::nullopt;
        alGetError();
        return attach(*slot,
                      Slot{slot->source, shared.buffer, shared.rate, shared.leadFrames, shared.frames});
    }

    void stop(int n) override {
        if (const Slot* slot = slotOf(n); slot && slot->source != 0) alSourceStop(slot->source);
    }

    void play(int n, qint64 skipFrames, double dueMs, qint64 sliceFrames) override {
        const Slot* slot = slotOf(n);
        if (!slot || !slot->buffer) return;
        const qint64 mixed = mixedFrames();
        clock_.observe(mixed, platform::tickCount());
        qint64 offset = slot->leadFrames + skipFrames;
        if (skipFrames <= 0) {
            // Start as far into the silent lead as the sound begins behind
            // its note: the sound itself then begins on the note's frame,
            // one lead later. A sound noticed later than its lead (the
            // player's thread held up by a busy machine) starts as far into
            // itself as it is late, in time with the chart, rather than late.
            const double behindSeconds = clock_.framesBehind(mixed, dueMs) / rate_;
            offset = std::max<qint64>(std::llround(behindSeconds * slot->rate), 0);
        }
        offset += sliceFrames;
        if (offset >= slot->frames) return;
        alSourcei(slot->source, AL_SAMPLE_OFFSET, ALint(offset));
        alSourcePlay(slot->source);
    }

    void release(int n) override {
        Slot* slot = slotOf(n);
        if (!slot || !slot->buffer) return;
        alSourceStop(slot->source);
        alSourcei(slot->source, AL_BUFFER, 0);
        // The buffer goes with the last source that held it.
        Slot emptied;
        emptied.source = slot->source;
        *slot = std::move(emptied);
    }

    void startTiming() override {
        if (!clock_.isStale(platform::tickCount())) return;
        // Read both clocks for a little longer than the mixer's steps take,
        // so that the reading where the device's clock stands lowest is
        // among them before the first note.
        const qint64 spanUs = qint64(kPeriodsOfDelay * periodFrames_ * 1e6 / rate_) + kTimingMarginUs;
        QElapsedTimer spent;
        spent.start();
        while (spent.nsecsElapsed() / 1000 < spanUs) {
            keepTime();
            QThread::usleep(kTimingReadEveryUs);
        }
    }

    void keepTime() override { clock_.observe(mixedFrames(), platform::tickCount()); }

private:
    // One sound in OpenAL's memory, deleted once no source holds it.
    struct Buffer {
        ALuint id = 0;
        Buffer() = default;
        Buffer(const Buffer&) = delete;
        Buffer& operator=(const Buffer&) = delete;
        ~Buffer() {
            if (id != 0) alDeleteBuffers(1, &id);
        }
    };

    struct Slot {
        ALuint source = 0;
        std::shared_ptr<const Buffer> buffer;
        qint32 rate = 0;
        qint64 leadFrames = 0;
        qint64 frames = 0;
    };

    // Puts the buffer of `made` on the slot's source; the rate, or nothing
    // (and no buffer) when OpenAL refused it. Errors are cleared beforehand.
    static std::optional<qint32> attach(Slot& slot, Slot made) {
        alSourcei(slot.source, AL_BUFFER, ALint(made.buffer->id));
        if (alGetError() != AL_NO_ERROR) {
            alSourcei(slot.source, AL_BUFFER, 0);
            return std::nullopt;
        }
        slot = std::move(made);
        return slot.rate;
    }

    Slot* slotOf(int n) { return n >= 0 && n < int(slots_.size()) ? &slots_[size_t(n)] : nullptr; }
    const Slot* slotOf(int n) const {
        return n >= 0 && n < int(slots_.size()) ? &slots_[size_t(n)] : nullptr;
    }

    static bool makeSource(Slot& slot) {
        alGetError();
        alGenSources(1, &slot.source);
        if (alGetError() != AL_NO_ERROR) {
            slot.source = 0;
            return false;
        }
        // Keysounds play where the listener stands: centred, at full volume.
        alSourcei(slot.source, AL_SOURCE_RELATIVE, AL_TRUE);
        alSource3f(slot.source, AL_POSITION, 0.0f, 0.0f, 0.0f);
        return true;
    }

    ALCint deviceInteger(ALCenum what, ALCint fallback) const {
        ALCint value = 0;
        alcGetIntegerv(device_.get(), what, 1, &value);
        return alcGetError(device_.get()) == ALC_NO_ERROR && value > 0 ? value : fallback;
    }

    double periodOf(ALCint refresh) const { return refresh > 0 ? rate_ / refresh : kDefaultPeriodFrames; }

    // Frames the device has mixed so far. Without the device's clock, the
    // scheduler's own clock stands in for it.
    qint64 mixedFrames() const {
        if (deviceClock_) {
            ALCint64SOFT nanoseconds = 0;
            deviceClock_(device_.get(), ALC_DEVICE_CLOCK_SOFT, 1, &nanoseconds);
            return std::llround(double(nanoseconds) * rate_ / 1e9);
        }
        return std::llround(double(platform::tickCount()) * rate_ / 1000.0);
    }

    std::unique_ptr<ALCdevice, DeviceClose> device_;
    std::unique_ptr<ALCcontext, ContextDestroy> context_;
    double rate_;
    double periodFrames_;
    OnsetClock clock_;
    LPALCGETINTEGER64VSOFT deviceClock_ = nullptr;
    std::array<Slot, 256> slots_{};
};

} // namespace

std::unique_ptr<SoundDevice> openOpenAlDevice() {
    std::unique_ptr<ALCdevice, DeviceClose> device(alcOpenDevice(nullptr));
    if (!device) return nullptr;
    // No shorter mixing period is asked for: OpenAL Soft 1.19 reads its period
    // from the user's configuration (period_size) alone and passes over
    // ALC_REFRESH for playback devices. Sounds begin on their notes' frames
    // whatever the period; a longer one only makes the silent lead longer.
    const ALCint attributes[] = {ALC_MONO_SOURCES, kSourcesOfEachKind, ALC_STEREO_SOURCES, kSourcesOfEachKind,
                                 0};
    std::unique_ptr<ALCcontext, ContextDestroy> context(alcCreateContext(device.get(), attributes));
    if (!context || alcMakeContextCurrent(context.get()) != ALC_TRUE) return nullptr;
    return std::make_unique<OpenAlDevice>(std::move(device), std::move(context));
}

} // namespace modDirectX
