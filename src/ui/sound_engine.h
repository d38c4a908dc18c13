#pragma once
// Event sounds, voice notes and the click noise. Everything is synthesised
// or decoded here into 16-bit mono PCM and played through Qt Multimedia.
// Without an audio device every request is still accounted for (busy, cut
// off, dropped) but nothing is heard, and nothing blocks or fails.

#include <QByteArray>
#include <QElapsedTimer>
#include <QHash>
#include <QObject>
#include <QString>

#include <array>
#include <functional>
#include <memory>

class QAudioSink;

namespace tumbits {

class ClipDevice;
class ToneDevice;

class SoundEngine : public QObject {
  Q_OBJECT
 public:
  static constexpr int kEvents = 8;
  static constexpr int kSampleRate = 22050;
  // Names of at most this many characters, as the dialog's path buffer.
  static constexpr int kMaxNameLength = 255;

  enum class Source { None, WavFile, SystemSound, Fanfare, DefaultBeep };

  explicit SoundEngine(QObject* parent = nullptr);
  ~SoundEngine() override;

  static QString defaultSoundName(int event);
  static QString profileKey(int event);
  static QString eventName(int event);

  QString soundName(int event) const;
  void setSoundName(int event, const QString& name);

  // Plays an event's sound. With cutOff a new sound stops the one still
  // playing; without it the request is dropped while another plays.
  // Returns false when the request was dropped.
  bool playEventSound(int event, bool cutOff);
  // Plays any sound name (a WAV path, a system sound name, "tada.wav").
  bool playSoundName(const QString& name, bool cutOff);
  void stopSound();
  bool soundBusy() const;
  Source lastSource() const { return lastSource_; }

  // A thirty-second note of the 84-note scale (1 is its lowest C, 0 a
  // rest). Notes beyond the device's short queue are dropped.
  void playVoiceNote(int value);
  void clickNoise();
  int queuedNotes() const;
  static double noteFrequency(int note);
  static int thirtySecondNoteMs();

  bool audioAvailable() const { return eventSink_ != nullptr; }

  // Decodes a PCM WAV file into the engine's format; false with a reason.
  static bool decodeWav(const QByteArray& bytes, QByteArray& pcm, QString* why = nullptr);
  static QByteArray systemSound(const QString& name, bool* known = nullptr);
  static QByteArray fanfare();
  static QByteArray defaultBeep();

  // Tests replace the clock that decides whether a sound is still playing.
  void setClock(std::function<qint64()> nowMs) { nowMs_ = std::move(nowMs); }

 private:
  qint64 now() const;
  void startClip(const QByteArray& pcm);

  std::array<QString, kEvents> names_;
  // Sounds and notes are asked for on every cycle in Fast speed: each name
  // is read or made once, each note rendered once, and then only shared.
  struct Clip {
    QByteArray pcm;
    Source source = Source::None;
  };
  QHash<QString, Clip> clips_;
  std::array<QByteArray, 85> notes_;
  std::unique_ptr<QAudioSink> eventSink_;
  std::unique_ptr<QAudioSink> voiceSink_;
  std::unique_ptr<ClipDevice> clip_;
  std::unique_ptr<ToneDevice> tones_;
  QElapsedTimer clock_;
  std::function<qint64()> nowMs_;
  qint64 busyUntil_ = 0;
  Source lastSource_ = Source::None;
};

}  // namespace tumbits
