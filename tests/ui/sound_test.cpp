/*
 * Checks the sound flag rules and the SoundEngine without needing an audio device. WAV files are
 * built in memory, then decoded directly or written to a temporary directory and played by name,
 * and lastSource() tells which kind of sound a name ended in. Where it matters whether a sound is
 * still playing, the test supplies the engine's clock and moves the time itself.
 */
#include <gtest/gtest.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "core/model.h"
#include "ui/sound_engine.h"
#include "ui/sound_flag.h"

namespace tumbits {
namespace {

// A minimal PCM WAV file of the given length.
QByteArray wavFile(int samples, int rate = 11025, int channels = 1, int bits = 16) {
  // The length is in bytes: 2000 mono samples of 16 bits make 4000.
  QByteArray data(samples * channels * bits / 8, '\x10');
  QByteArray out;
  // WAV numbers are little-endian, low byte first: 36 goes out as 24 00 00 00 in hex.
  auto u32 = [&](uint32_t v) {
    for (int i = 0; i < 4; ++i) out.append(static_cast<char>((v >> (8 * i)) & 0xFF));
  };
  auto u16 = [&](uint16_t v) {
    out.append(static_cast<char>(v & 0xFF));
    out.append(static_cast<char>(v >> 8));
  };
  out.append("RIFF");
  // The RIFF size counts what follows this field: 4 bytes of WAVE, 24 of the fmt chunk and 8 of
  // the data header make 36, plus the samples.
  u32(36 + data.size());
  out.append("WAVEfmt ");
  // The fmt chunk's body is 16 bytes long, and format 1 is plain PCM.
  u32(16);
  u16(1);
  u16(static_cast<uint16_t>(channels));
  u32(rate);
  // Bytes per second, then bytes per frame: the defaults give 22050 and 2.
  u32(rate * channels * bits / 8);
  u16(static_cast<uint16_t>(channels * bits / 8));
  u16(static_cast<uint16_t>(bits));
  out.append("data");
  u32(data.size());
  out.append(data);
  return out;
}

// One click on the dialog: the flag byte before it, the id of the button clicked and the byte it
// must leave.
struct FlagCase {
  uint8_t before;
  int click;
  uint8_t after;
};

TEST(SoundFlag, DialogRules) {
  const FlagCase cases[] = {
      {0, 111, 1},  {1, 111, 0},  {0, 112, 2},
      {8, 113, 4},                                // State Sounds turns Direction Sounds off
      {4, 114, 8},                                // and the reverse
      {4, 113, 0},  {0, 116, 16}, {31, 110, 16},  // No Sounds keeps Allow WAV Stutter
      {15, 110, 0},
  };
  for (const FlagCase& c : cases) {
    EXPECT_EQ(sound_flag::afterClick(c.before, c.click), c.after)
        << int(c.before) << " click " << c.click;
  }
  // No Sounds is shown checked while the stutter bit, 16, is set alone; a sound bit such as 1
  // clears it.
  EXPECT_TRUE(sound_flag::shownChecked(16, 110));
  EXPECT_FALSE(sound_flag::shownChecked(1, 110));
  // Both bits from the profile: State Sounds wins.
  EXPECT_TRUE(sound_flag::shownChecked(12, 113));
  EXPECT_FALSE(sound_flag::shownChecked(12, 114));
}

TEST(SoundEngine, StutterRuleCutsOffOrDrops) {
  SoundEngine engine;
  qint64 now = 1000;
  // The lambda holds now by reference, so adding to now moves the engine's time without waiting.
  engine.setClock([&] { return now; });
  EXPECT_TRUE(engine.playEventSound(0, false));
  EXPECT_TRUE(engine.soundBusy());
  // Still playing: dropped without the stutter bit, cut off with it.
  EXPECT_FALSE(engine.playEventSound(1, false));
  EXPECT_TRUE(engine.playEventSound(1, true));
  now += 5000;
  EXPECT_FALSE(engine.soundBusy());
  EXPECT_TRUE(engine.playEventSound(2, false));
  engine.stopSound();
  EXPECT_FALSE(engine.soundBusy());
}

TEST(SoundEngine, NamesResolveToFileSystemSoundOrBeep) {
  SoundEngine engine;
  qint64 now = 0;
  // Each reading moves the clock far ahead, so the sound of one case is over before the next case
  // starts.
  engine.setClock([&] {
    now += 100000;
    return now;
  });
  QTemporaryDir dir;
  const QString good = dir.filePath("good.wav");
  QFile f(good);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(wavFile(2000));
  f.close();
  const QString broken = dir.filePath("broken.wav");
  QFile b(broken);
  ASSERT_TRUE(b.open(QIODevice::WriteOnly));
  // The length is given because the text holds zero bytes, where a plain C string would end. The
  // file has the RIFF and WAVE marks but no fmt or data chunk, so it must fall back to the beep.
  b.write("RIFF\x10\0\0\0WAVEjunk", 16);
  b.close();

  struct Case {
    QString name;
    SoundEngine::Source source;
  } cases[] = {{good, SoundEngine::Source::WavFile},
               {"SystemExclamation", SoundEngine::Source::SystemSound},
               {"SystemAsterisk", SoundEngine::Source::SystemSound},
               {"SystemStart", SoundEngine::Source::SystemSound},
               {"SystemExit", SoundEngine::Source::SystemSound},
               {"SystemDefault", SoundEngine::Source::SystemSound},
               {"NoSuchSound", SoundEngine::Source::DefaultBeep},
               {dir.filePath("missing.wav"), SoundEngine::Source::DefaultBeep},
               {broken, SoundEngine::Source::DefaultBeep},
               {"tada.wav", SoundEngine::Source::Fanfare}};
  for (const Case& c : cases) {
    ASSERT_TRUE(engine.playSoundName(c.name, true));
    EXPECT_EQ(engine.lastSource(), c.source) << c.name.toStdString();
  }
}

TEST(SoundEngine, AFileIsReadOnceUntilANameIsChosenAgain) {
  // Eating sounds come on every cycle: the file is read at the first one only.
  SoundEngine engine;
  QTemporaryDir dir;
  const QString path = dir.filePath("bite.wav");
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(wavFile(2000));
  f.close();
  engine.setSoundName(0, path);
  ASSERT_TRUE(engine.playEventSound(0, true));
  EXPECT_EQ(engine.lastSource(), SoundEngine::Source::WavFile);
  // With the file gone, only the samples kept from the first play can still give WavFile; another
  // read would end in the beep.
  ASSERT_TRUE(QFile::remove(path));
  ASSERT_TRUE(engine.playEventSound(0, true));
  EXPECT_EQ(engine.lastSource(), SoundEngine::Source::WavFile);
  // Choosing a name again looks at the disk again.
  engine.setSoundName(0, path);
  ASSERT_TRUE(engine.playEventSound(0, true));
  EXPECT_EQ(engine.lastSource(), SoundEngine::Source::DefaultBeep);
}

TEST(SoundEngine, DecodesAndRefusesWavFiles) {
  QByteArray pcm;
  ASSERT_TRUE(SoundEngine::decodeWav(wavFile(1000, 11025), pcm));
  // 1000 samples become 2000 at the doubled rate, at two bytes each 4000 bytes.
  EXPECT_EQ(pcm.size(), 2000 * 2);  // resampled to 22050 Hz
  ASSERT_TRUE(SoundEngine::decodeWav(wavFile(500, 22050, 2, 8), pcm));
  // At 22050 Hz the 500 frames stay 500; two 8-bit channels in still give two bytes a frame out.
  EXPECT_EQ(pcm.size(), 500 * 2);

  QString why;
  EXPECT_FALSE(SoundEngine::decodeWav(QByteArray("not a wave"), pcm, &why));
  EXPECT_FALSE(why.isEmpty());
  QByteArray hostile = wavFile(100);
  // Bytes 16 to 19 hold the fmt chunk's length, low byte first, so these two writes turn 16 into
  // 0x7F00007F.
  hostile[16] = '\x7f';  // fmt chunk claims to run far past the end
  hostile[19] = '\x7f';
  EXPECT_FALSE(SoundEngine::decodeWav(hostile, pcm));
  QByteArray truncated = wavFile(1000).left(44 + 200);  // data cut short: plays what is there
  ASSERT_TRUE(SoundEngine::decodeWav(truncated, pcm));
  EXPECT_EQ(pcm.size(), 100 * 2 * 2);  // 100 samples, doubled in rate
}

TEST(SoundEngine, ScaleAndNoteLength) {
  // Notes count from 1 in equal semitones, each 2^(1/12) times the one before. Note 13 is 12 steps
  // up, twice the frequency, and note 84 is 83 steps up.
  EXPECT_NEAR(SoundEngine::noteFrequency(1), 65.406, 0.01);
  EXPECT_NEAR(SoundEngine::noteFrequency(13), 2 * 65.406, 0.01);  // one octave up
  EXPECT_NEAR(SoundEngine::noteFrequency(84) / SoundEngine::noteFrequency(1),
              std::pow(2.0, 83 / 12.0), 1e-9);
  EXPECT_EQ(SoundEngine::thirtySecondNoteMs(), 62);
}

TEST(SoundEngine, WithoutDeviceNothingFails) {
  // The tests run with no audio device; notes and clicks are simply silent.
  SoundEngine engine;
  for (int i = 0; i < 100; ++i) engine.playVoiceNote(i % 10);
  engine.clickNoise();
  if (!engine.audioAvailable()) {
    EXPECT_EQ(engine.queuedNotes(), 0);
  }
  // This must hold with a device too: of the 100 notes asked for, at most five may be waiting.
  EXPECT_LE(engine.queuedNotes(), 5);
}

}  // namespace
}  // namespace tumbits
