/*
 * Turns sound names and note numbers into PCM and feeds two independent outputs, one for event
 * clips and one for queued notes and clicks. A name is looked up in the clip cache, then tried as
 * a WAV file, then as a built-in sound, with a beep as the last resort. The sinks pull from
 * ClipDevice and ToneDevice, whose mutexes guard the data shared with the reader. Whether a clip
 * is still playing is worked out from its length and the clock, not asked of the sink, so it also
 * works without an audio device.
 */
#include "ui/sound_engine.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QFile>
#include <QFileInfo>
#include <QIODevice>
#include <QMediaDevices>

#include <cmath>
#include <cstring>
#include <deque>
#include <mutex>

namespace tumbits {
namespace {

constexpr int kRate = SoundEngine::kSampleRate;
// A WAV file larger than this is refused rather than read into memory.
constexpr qint64 kMaxWavBytes = 32 * 1024 * 1024;
// The voice queue holds 30 bytes; a queued note takes six of them.
constexpr int kVoiceQueueNotes = 5;
// Quarter notes per minute of the tone device.
constexpr int kTempo = 120;

// The label shown for the event, the settings key its sound is stored under, and the sound name it
// starts with.
struct EventInfo {
  const char* event;
  const char* key;
  const char* fallback;
};

// The row index is the event number used throughout the engine and the dialog, so reordering rows
// changes which sound and key an event gets.
constexpr EventInfo kEventsTable[SoundEngine::kEvents] = {
    {"Prey", "Prey Sound", "SystemExclamation"}, {"Predator", "Predator Sound", "SystemAsterisk"},
    {"Food", "Food Sound", "SystemStart"},       {"Poison", "Poison Sound", "SystemExit"},
    {"Wall", "Wall Sound", "SystemDefault"},     {"Other", "Other Sound", "SystemExclamation"},
    {"Death", "Death Sound", "SystemDefault"},   {"Rebirth", "Rebirth Sound", "SystemExit"},
};

QAudioFormat pcmFormat() {
  QAudioFormat f;
  f.setSampleRate(kRate);
  f.setChannelCount(1);
  f.setSampleFormat(QAudioFormat::Int16);
  return f;
}

// Two bytes make one mono sample: 5292 bytes are 2646 samples, which at 22050 Hz last 120 ms.
qint64 durationMs(const QByteArray& pcm) {
  return (pcm.size() / 2) * 1000LL / kRate;
}

// Appends a tone with a soft attack and release so that notes do not click.
void appendTone(QByteArray& out, double freq, int ms, double volume, double harmonics = 0.3) {
  const int n = kRate * ms / 1000;
  // About 5 ms (110 samples), or a quarter of a very short tone so that attack and release cannot
  // overlap. If this comes to 0, neither test below holds and nothing is divided by it.
  const int ramp = std::min(n / 4, kRate / 200);
  const int start = out.size();
  out.resize(start + n * 2);
  auto* s = reinterpret_cast<int16_t*>(out.data() + start);
  for (int i = 0; i < n; ++i) {
    const double t = static_cast<double>(i) / kRate;
    double v = std::sin(2 * M_PI * freq * t) + harmonics * std::sin(4 * M_PI * freq * t) +
               harmonics * 0.5 * std::sin(6 * M_PI * freq * t);
    // The three partials can add up to at most 1 + 1.5 * harmonics, so dividing by that keeps v
    // within -1..1. With volume up to 1, the factor 32000 then stays inside 16 bits.
    v /= 1.0 + 1.5 * harmonics;
    double env = 1.0;
    if (i < ramp) env = static_cast<double>(i) / ramp;
    if (i > n - ramp) env = static_cast<double>(n - i) / ramp;
    s[i] = static_cast<int16_t>(v * env * volume * 32000.0);
  }
}

void appendSilence(QByteArray& out, int ms) {
  out.append(QByteArray(kRate * ms / 1000 * 2, '\0'));
}

// A glide from one frequency to another.
void appendSweep(QByteArray& out, double from, double to, int ms, double volume) {
  const int n = kRate * ms / 1000;
  const int start = out.size();
  out.resize(start + n * 2);
  auto* s = reinterpret_cast<int16_t*>(out.data() + start);
  double phase = 0.0;
  for (int i = 0; i < n; ++i) {
    const double f = from + (to - from) * i / n;
    // The phase is accumulated step by step because the frequency changes with each sample;
    // computing it as frequency times elapsed time would give the wrong pitch during the glide.
    phase += 2 * M_PI * f / kRate;
    const double env = std::min(1.0, std::min(i, n - i) / (kRate * 0.004));
    s[i] = static_cast<int16_t>(std::sin(phase) * env * volume * 32000.0);
  }
}

// Assembled byte by byte, so neither alignment nor the host's byte order matters. The unsigned
// view prevents sign extension, and the top byte is widened before the shift so it cannot overflow
// an int.
uint32_t le32(const char* p) {
  const auto* u = reinterpret_cast<const unsigned char*>(p);
  return u[0] | (u[1] << 8) | (u[2] << 16) | (static_cast<uint32_t>(u[3]) << 24);
}
uint16_t le16(const char* p) {
  const auto* u = reinterpret_cast<const unsigned char*>(p);
  return static_cast<uint16_t>(u[0] | (u[1] << 8));
}

}  // namespace

// Plays one clip; silence when it has run out, so the sink never stalls.
class ClipDevice : public QIODevice {
 public:
  ClipDevice() { open(QIODevice::ReadOnly); }
  // The clip and its position change under one lock, so a read sees either the old clip or the new
  // one from its start.
  void setClip(const QByteArray& pcm) {
    std::lock_guard<std::mutex> lock(mutex_);
    clip_ = pcm;
    pos_ = 0;
  }
  void stop() { setClip(QByteArray()); }
  bool isSequential() const override { return true; }
  // Claims data even when the clip has ended, since readData can fill any request with silence.
  qint64 bytesAvailable() const override { return 4096 + QIODevice::bytesAvailable(); }

 protected:
  qint64 readData(char* data, qint64 max) override {
    std::lock_guard<std::mutex> lock(mutex_);
    // Rounds down to whole 16-bit samples; an odd count would split a sample and shift all that
    // follow by one byte.
    max &= ~qint64(1);
    const qint64 left = clip_.size() - pos_;
    const qint64 n = std::min(max, left);
    if (n > 0) std::memcpy(data, clip_.constData() + pos_, static_cast<size_t>(n));
    if (max > n) std::memset(data + n, 0, static_cast<size_t>(max - n));
    pos_ += n;
    return max;
  }
  qint64 writeData(const char*, qint64) override { return -1; }

 private:
  std::mutex mutex_;
  QByteArray clip_;
  qint64 pos_ = 0;
};

// The tone device: a short queue of notes rendered on demand.
class ToneDevice : public QIODevice {
 public:
  ToneDevice() { open(QIODevice::ReadOnly); }
  // Returns false when five notes are waiting. The note being played counts until its last byte
  // has been read, because it stays at the front of the queue.
  bool queue(QByteArray pcm) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (static_cast<int>(notes_.size()) >= kVoiceQueueNotes) return false;
    notes_.push_back(std::move(pcm));
    return true;
  }
  int queued() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return static_cast<int>(notes_.size());
  }
  bool isSequential() const override { return true; }
  qint64 bytesAvailable() const override { return 4096 + QIODevice::bytesAvailable(); }

 protected:
  qint64 readData(char* data, qint64 max) override {
    std::lock_guard<std::mutex> lock(mutex_);
    max &= ~qint64(1);
    qint64 written = 0;
    // One read may span several notes. A 62 ms note is 2734 bytes, so a 4096-byte request takes
    // all of it and 1362 bytes of the next, leaving no gap between them.
    while (written < max && !notes_.empty()) {
      const QByteArray& front = notes_.front();
      const qint64 n = std::min(max - written, front.size() - pos_);
      std::memcpy(data + written, front.constData() + pos_, static_cast<size_t>(n));
      written += n;
      pos_ += n;
      // pos_ belongs to the front note and must restart at 0 with each new one. The reference
      // front is dead after the pop.
      if (pos_ >= front.size()) {
        notes_.pop_front();
        pos_ = 0;
      }
    }
    if (written < max) std::memset(data + written, 0, static_cast<size_t>(max - written));
    return max;
  }
  qint64 writeData(const char*, qint64) override { return -1; }

 private:
  mutable std::mutex mutex_;
  std::deque<QByteArray> notes_;
  qint64 pos_ = 0;
};

SoundEngine::SoundEngine(QObject* parent) : QObject(parent) {
  clock_.start();
  for (int i = 0; i < kEvents; ++i) names_[i] = defaultSoundName(i);
  // Both devices are created before the early return below, so stopSound and queuedNotes can use
  // them even when there are no sinks.
  clip_ = std::make_unique<ClipDevice>();
  tones_ = std::make_unique<ToneDevice>();
  const QAudioDevice device = QMediaDevices::defaultAudioOutput();
  if (device.isNull() || !device.isFormatSupported(pcmFormat())) return;
  eventSink_ = std::make_unique<QAudioSink>(device, pcmFormat());
  // 4410 bytes hold 100 ms; the voice sink's 2204 bytes hold about 50 ms. Smaller buffers mean a
  // new sound is heard sooner.
  eventSink_->setBufferSize(kRate / 10 * 2);
  eventSink_->start(clip_.get());
  voiceSink_ = std::make_unique<QAudioSink>(device, pcmFormat());
  voiceSink_->setBufferSize(kRate / 20 * 2);
  voiceSink_->start(tones_.get());
  // A sink that failed to start is dropped, so a null pointer is the one sign of a missing output
  // that the other methods test.
  if (eventSink_->error() != QAudio::NoError) eventSink_.reset();
  if (voiceSink_->error() != QAudio::NoError) voiceSink_.reset();
}

// The devices are declared after the sinks and so are destroyed before them. Stopping the sinks
// first keeps them from reading a device that is gone.
SoundEngine::~SoundEngine() {
  if (eventSink_) eventSink_->stop();
  if (voiceSink_) voiceSink_->stop();
}

QString SoundEngine::defaultSoundName(int event) {
  if (event < 0 || event >= kEvents) return QString();
  return QString::fromLatin1(kEventsTable[event].fallback);
}

QString SoundEngine::profileKey(int event) {
  if (event < 0 || event >= kEvents) return QString();
  return QString::fromLatin1(kEventsTable[event].key);
}

QString SoundEngine::eventName(int event) {
  if (event < 0 || event >= kEvents) return QString();
  return QString::fromLatin1(kEventsTable[event].event);
}

QString SoundEngine::soundName(int event) const {
  if (event < 0 || event >= kEvents) return QString();
  return names_[event];
}

void SoundEngine::setSoundName(int event, const QString& name) {
  if (event < 0 || event >= kEvents) return;
  names_[event] = name.left(kMaxNameLength);
  // A file chosen again may have changed on disk.
  clips_.clear();
}

qint64 SoundEngine::now() const {
  return nowMs_ ? nowMs_() : clock_.elapsed();
}

// At the exact end time the engine counts as free, so a clip of 120 ms started at 1000 blocks
// others up to 1119.
bool SoundEngine::soundBusy() const {
  return now() < busyUntil_;
}

bool SoundEngine::playEventSound(int event, bool cutOff) {
  if (event < 0 || event >= kEvents) return false;
  return playSoundName(names_[event], cutOff);
}

bool SoundEngine::playSoundName(const QString& name, bool cutOff) {
  // A dropped request leaves lastSource_, the cache and the playing clip untouched.
  if (soundBusy() && !cutOff) return false;
  if (const auto it = clips_.constFind(name); it != clips_.constEnd()) {
    lastSource_ = it->source;
    startClip(it->pcm);
    return true;
  }
  QByteArray pcm;
  bool known = false;
  const QFileInfo info(name);
  if (!name.isEmpty() && info.isFile()) {
    QFile f(name);
    if (f.size() <= kMaxWavBytes && f.open(QIODevice::ReadOnly) && decodeWav(f.readAll(), pcm)) {
      lastSource_ = Source::WavFile;
    }
  }
  // decodeWav leaves pcm empty on failure, and a file too short for one output sample also gives
  // an empty result. Both fall through to the built-in names.
  if (pcm.isEmpty()) {
    pcm = systemSound(name, &known);
    if (known) {
      lastSource_ = Source::SystemSound;
    } else if (name.compare(QStringLiteral("tada.wav"), Qt::CaseInsensitive) == 0) {
      pcm = fanfare();
      lastSource_ = Source::Fanfare;
    } else {
      pcm = defaultBeep();
      lastSource_ = Source::DefaultBeep;
    }
  }
  // Stored under the name exactly as given, with its source, so a repeat reports the same
  // lastSource. Fallback beeps are cached too: a file that could not be read is not tried again
  // until setSoundName clears the cache.
  clips_.insert(name, Clip{pcm, lastSource_});
  startClip(pcm);
  return true;
}

// The busy time is set even without a sink, so requests are dropped or accepted just as they would
// be with sound.
void SoundEngine::startClip(const QByteArray& pcm) {
  busyUntil_ = now() + durationMs(pcm);
  if (eventSink_) clip_->setClip(pcm);
}

void SoundEngine::stopSound() {
  busyUntil_ = 0;
  clip_->stop();
}

// Equal temperament: twelve notes double the frequency. Note 13 gives 130.8 Hz and note 25 gives
// 261.6 Hz.
double SoundEngine::noteFrequency(int note) {
  // Note 1 is C two octaves below middle C (65.4 Hz); 84 notes span seven octaves.
  return 65.40639 * std::pow(2.0, (note - 1) / 12.0);
}

// 60000 / 120 is 500 ms for a quarter note, and an eighth of that is 62 ms after integer division.
int SoundEngine::thirtySecondNoteMs() {
  return 60000 / kTempo / 8;
}

void SoundEngine::playVoiceNote(int value) {
  if (!voiceSink_) return;
  // A full queue drops the note before any work is done for it.
  if (tones_->queued() >= kVoiceQueueNotes) return;
  // Values outside 1..84 become a rest, which still takes a place in the queue and keeps the
  // rhythm. This also keeps the index within the 85 entries of notes_.
  if (value <= 0 || value > 84) value = 0;
  QByteArray& pcm = notes_[static_cast<size_t>(value)];
  if (pcm.isEmpty()) {
    if (value == 0) {
      appendSilence(pcm, thirtySecondNoteMs());
    } else {
      // Low notes carry more harmonics so small speakers can still voice them.
      appendTone(pcm, noteFrequency(value), thirtySecondNoteMs(), 0.35, 0.9);
    }
  }
  tones_->queue(pcm);
}

int SoundEngine::queuedNotes() const {
  return tones_->queued();
}

// Lasts 15 ms, or 330 samples, and goes through the same queue as the voice notes: it waits behind
// them, takes one of the five places and is lost if the queue is full.
void SoundEngine::clickNoise() {
  if (!voiceSink_) return;
  QByteArray pcm(kRate * 15 / 1000 * 2, '\0');
  auto* s = reinterpret_cast<int16_t*>(pcm.data());
  // A fixed noise pattern: the click sounds the same every time.
  uint32_t x = 0x9E3779B9u;
  const int n = pcm.size() / 2;
  for (int i = 0; i < n; ++i) {
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    const double env = 1.0 - static_cast<double>(i) / n;
    // The low 16 bits are centred around zero, scaled to 30 percent and faded linearly towards
    // silence.
    s[i] = static_cast<int16_t>((static_cast<int32_t>(x & 0xFFFF) - 32768) * 0.3 * env);
  }
  tones_->queue(pcm);
}

// Walks the chunks to find the format and the samples, then converts them. pcm is written only
// after every check has passed, so a failure leaves the caller's array as it was.
bool SoundEngine::decodeWav(const QByteArray& bytes, QByteArray& pcm, QString* why) {
  auto fail = [&](const char* reason) {
    if (why) *why = QString::fromLatin1(reason);
    return false;
  };
  if (bytes.size() < 12 || std::memcmp(bytes.constData(), "RIFF", 4) != 0 ||
      std::memcmp(bytes.constData() + 8, "WAVE", 4) != 0)
    return fail("not a RIFF WAVE file");
  int channels = 0, bits = 0;
  uint32_t rate = 0;
  const char* data = nullptr;
  qint64 dataSize = 0;
  qint64 pos = 12;
  while (pos + 8 <= bytes.size()) {
    const char* chunk = bytes.constData() + pos;
    // Held in 64 bits, so a size near 4 GB neither turns negative nor overflows the sums below.
    const qint64 size = le32(chunk + 4);
    const qint64 body = pos + 8;
    if (size > bytes.size() - body) {
      // A truncated last data chunk still plays what is there.
      if (std::memcmp(chunk, "data", 4) != 0) return fail("chunk runs past the end of the file");
    }
    const qint64 avail = std::min<qint64>(size, bytes.size() - body);
    if (std::memcmp(chunk, "fmt ", 4) == 0) {
      // The fields read below end 16 bytes into the chunk body, so a shorter body would be read
      // past its end.
      if (avail < 16) return fail("format chunk too short");
      const uint16_t format = le16(chunk + 8);
      channels = le16(chunk + 10);
      rate = le32(chunk + 12);
      bits = le16(chunk + 22);
      if (format != 1) return fail("only uncompressed PCM is played");
    } else if (std::memcmp(chunk, "data", 4) == 0) {
      data = chunk + 8;
      dataSize = avail;
    }
    // Chunks are padded to an even length: a size of 5 advances by 6. A truncated data chunk moves
    // pos beyond the end, which ends the loop.
    pos = body + size + (size & 1);
  }
  // Also catches a file without a format chunk, since channels is then still 0. The lower limit on
  // rate rules out a division by zero below.
  if (channels < 1 || channels > 8 || (bits != 8 && bits != 16) || rate < 1000 || rate > 384000)
    return fail("unsupported sample format");
  if (!data || dataSize <= 0) return fail("no sound data");
  const int frameBytes = channels * bits / 8;
  // An incomplete frame at the end is left out; 16-bit stereo with 10 bytes of data gives 2 frames
  // of 4 bytes.
  const qint64 frames = dataSize / frameBytes;
  // Resample to the engine's rate by nearest sample and mix down to mono.
  const qint64 outFrames = frames * kRate / rate;
  pcm.resize(static_cast<qsizetype>(outFrames * 2));
  auto* out = reinterpret_cast<int16_t*>(pcm.data());
  for (qint64 i = 0; i < outFrames; ++i) {
    // At 44100 Hz output sample 10 takes frame 20, skipping every other one; at 11025 Hz samples 2
    // and 3 both take frame 1.
    const qint64 src = std::min(frames - 1, i * static_cast<qint64>(rate) / kRate);
    const char* f = data + src * frameBytes;
    int sum = 0;
    for (int c = 0; c < channels; ++c) {
      if (bits == 8) {
        // 8-bit WAV samples are unsigned with silence at 128, so 128 becomes 0, 0 becomes -32768
        // and 255 becomes 32512.
        sum += (static_cast<unsigned char>(f[c]) - 128) << 8;
      } else {
        sum += static_cast<int16_t>(le16(f + 2 * c));
      }
    }
    // Averaging the channels, not just adding them, keeps the mix within 16 bits.
    out[i] = static_cast<int16_t>(sum / channels);
  }
  return true;
}

// Matches without regard to case or surrounding spaces. An unknown name gives an empty array and
// sets known to false, which is how playSoundName decides to look further.
QByteArray SoundEngine::systemSound(const QString& name, bool* known) {
  QByteArray pcm;
  bool ok = true;
  const QString n = name.trimmed();
  if (n.compare("SystemExclamation", Qt::CaseInsensitive) == 0) {
    appendTone(pcm, 988, 70, 0.5);
    appendTone(pcm, 1319, 110, 0.5);
  } else if (n.compare("SystemAsterisk", Qt::CaseInsensitive) == 0) {
    appendTone(pcm, 1568, 60, 0.45);
    appendTone(pcm, 1175, 60, 0.45);
    appendTone(pcm, 784, 120, 0.45);
  } else if (n.compare("SystemStart", Qt::CaseInsensitive) == 0) {
    appendSweep(pcm, 440, 880, 140, 0.45);
  } else if (n.compare("SystemExit", Qt::CaseInsensitive) == 0) {
    appendSweep(pcm, 880, 330, 160, 0.45);
  } else if (n.compare("SystemHand", Qt::CaseInsensitive) == 0) {
    appendTone(pcm, 220, 200, 0.5, 0.8);
  } else if (n.compare("SystemQuestion", Qt::CaseInsensitive) == 0) {
    appendTone(pcm, 660, 80, 0.45);
    appendTone(pcm, 880, 120, 0.45);
  } else if (n.compare("SystemDefault", Qt::CaseInsensitive) == 0) {
    pcm = defaultBeep();
  } else {
    ok = false;
  }
  if (known) *known = ok;
  return pcm;
}

// Three short rising tones and a long higher one, 805 ms in all. The silences between them keep
// the notes apart.
QByteArray SoundEngine::fanfare() {
  QByteArray pcm;
  appendTone(pcm, 523.25, 110, 0.45, 0.5);
  appendSilence(pcm, 15);
  appendTone(pcm, 659.25, 110, 0.45, 0.5);
  appendSilence(pcm, 15);
  appendTone(pcm, 783.99, 110, 0.45, 0.5);
  appendSilence(pcm, 25);
  appendTone(pcm, 1046.5, 420, 0.5, 0.5);
  return pcm;
}

QByteArray SoundEngine::defaultBeep() {
  QByteArray pcm;
  appendTone(pcm, 880, 120, 0.45, 0.2);
  return pcm;
}

}  // namespace tumbits
