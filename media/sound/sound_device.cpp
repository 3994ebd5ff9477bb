/*
 * Opens one process-wide audio output. open() builds the volume and pan tables and a Mixer at the
 * output rate. Unless manual output was chosen, it then starts an SDL device whose callback hands
 * every buffer to that mixer. The device lives in the static openDevice until close() deletes it.
 * setManualOutputForTesting only affects devices made by later open() calls.
 */
#include "media/sound/sound_device.h"

#include <SDL.h>

#include "media/sound/sound_tables.h"

namespace {

SoundDevice* openDevice = nullptr;
bool manualOutput = false;

// 512 frames at 44100 Hz: a new effect is heard at most about 12 ms after it is started.
constexpr int kDeviceFrames = 512;

// Runs on SDL's audio thread; bytes / 4 converts to frames because each stereo frame is two int16
// samples, so 2048 bytes give 512 frames.
void SDLCALL fillAudio(void* user, Uint8* stream, int bytes) {
  static_cast<Mixer*>(user)->render(reinterpret_cast<int16_t*>(stream), bytes / 4);
}

}  // namespace

SoundDevice* SoundDevice::get() {
  return openDevice;
}

void SoundDevice::setManualOutputForTesting(bool manual) {
  manualOutput = manual;
}

bool SoundDevice::open() {
  // A second open() keeps the existing device and reports success.
  if (openDevice != nullptr) return true;
  std::unique_ptr<SoundDevice> device(new SoundDevice());
  device->volumeTable = buildVolumeTable();
  device->panTable = buildPanTable();
  device->mixer = std::make_unique<Mixer>(device->outputRate);
  if (!manualOutput) {
    // Any early return lets the unique_ptr free the half-built device.
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    SDL_AudioSpec wanted{};
    wanted.freq = device->outputRate;
    wanted.format = AUDIO_S16SYS;
    wanted.channels = 2;
    wanted.samples = kDeviceFrames;
    wanted.callback = fillAudio;
    wanted.userdata = device->mixer.get();
    // SDL converts to whatever the hardware wants: the mixer always sees this format.
    device->deviceId = SDL_OpenAudioDevice(nullptr, 0, &wanted, nullptr, 0);
    if (device->deviceId == 0) {
      // deviceId is still 0, so the destructor will not quit the subsystem again; it is quit here
      // instead.
      SDL_QuitSubSystem(SDL_INIT_AUDIO);
      return false;
    }
    // Unpausing starts the callbacks, only once the device exists.
    SDL_PauseAudioDevice(device->deviceId, 0);
  }
  openDevice = device.release();
  return true;
}

void SoundDevice::close() {
  delete openDevice;
  openDevice = nullptr;
}

SoundDevice::~SoundDevice() {
  // Only an SDL-opened device has a nonzero id, so a manual device skips the teardown that pairs
  // with open()'s InitSubSystem.
  if (deviceId != 0) {
    SDL_CloseAudioDevice(deviceId);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
}
