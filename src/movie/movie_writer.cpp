#include "movie/movie_writer.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}

#include <dlfcn.h>

#include <cstdio>
#include <cstring>
#include <vector>

#include "core/safe_file.h"

namespace tumbits {
namespace {

// FFmpeg's libraries bring a hundred more with them (every codec's), and
// loading them all cost each tumbits-batch run, and the window, some 50 ms
// at start-up whether or not a movie was asked for. So they are opened on
// the first recording, by the sonames of the headers built against, and
// only the calls made here are looked up.
#define TUMBITS_FFMPEG_CALLS(X)      \
  X(av_strerror)                     \
  X(av_log_set_level)                \
  X(av_frame_alloc)                  \
  X(av_frame_free)                   \
  X(av_frame_get_buffer)             \
  X(av_frame_make_writable)          \
  X(av_malloc)                       \
  X(av_free)                         \
  X(av_freep)                        \
  X(av_opt_set)                      \
  X(sws_getContext)                  \
  X(sws_scale)                       \
  X(sws_freeContext)                 \
  X(avcodec_find_encoder_by_name)    \
  X(avcodec_find_encoder)            \
  X(avcodec_alloc_context3)          \
  X(avcodec_open2)                   \
  X(avcodec_parameters_from_context) \
  X(avcodec_send_frame)              \
  X(avcodec_receive_packet)          \
  X(avcodec_free_context)            \
  X(av_packet_alloc)                 \
  X(av_packet_free)                  \
  X(av_packet_unref)                 \
  X(av_packet_rescale_ts)            \
  X(avformat_alloc_output_context2)  \
  X(avformat_new_stream)             \
  X(avformat_free_context)           \
  X(avformat_write_header)           \
  X(av_interleaved_write_frame)      \
  X(av_write_trailer)                \
  X(avio_alloc_context)              \
  X(avio_context_free)               \
  X(avio_flush)

struct Ffmpeg {
#define TUMBITS_FFMPEG_POINTER(name) decltype(&::name) name = nullptr;
  TUMBITS_FFMPEG_CALLS(TUMBITS_FFMPEG_POINTER)
#undef TUMBITS_FFMPEG_POINTER
  // Empty once every call is found; else why recording is impossible.
  std::string missing;
};

Ffmpeg loadFfmpeg() {
  Ffmpeg f;
  // Each library before those that need it, so that every one finds its
  // own dependencies already there.
  const std::string names[] = {
      "libavutil.so." AV_STRINGIFY(LIBAVUTIL_VERSION_MAJOR),
      "libswscale.so." AV_STRINGIFY(LIBSWSCALE_VERSION_MAJOR),
      "libavcodec.so." AV_STRINGIFY(LIBAVCODEC_VERSION_MAJOR),
      "libavformat.so." AV_STRINGIFY(LIBAVFORMAT_VERSION_MAJOR),
  };
  std::vector<void*> handles;
  for (const std::string& name : names) {
    // Kept for the life of the process: the codecs' threads and static
    // state are not ours to unload.
    void* h = dlopen(name.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!h) {
      const char* error = dlerror();
      f.missing = "cannot load " + name + " for recording movies" +
                  (error ? std::string(": ") + error : std::string());
      return f;
    }
    handles.push_back(h);
  }
  auto find = [&](const char* symbol) -> void* {
    for (void* h : handles) {
      if (void* p = dlsym(h, symbol)) return p;
    }
    if (f.missing.empty()) f.missing = std::string("FFmpeg's libraries have no ") + symbol;
    return nullptr;
  };
#define TUMBITS_FFMPEG_FIND(name) f.name = reinterpret_cast<decltype(&::name)>(find(#name));
  TUMBITS_FFMPEG_CALLS(TUMBITS_FFMPEG_FIND)
#undef TUMBITS_FFMPEG_FIND
  return f;
}

// The libraries, opened on the first call (once, whichever thread asks).
const Ffmpeg& ffmpeg() {
  static const Ffmpeg loaded = loadFfmpeg();
  return loaded;
}

std::string avReason(int error) {
  char text[AV_ERROR_MAX_STRING_SIZE] = {};
  ffmpeg().av_strerror(error, text, sizeof text);
  return text;
}

void setWhy(std::string* why, const std::string& text) {
  if (why) *why = text;
}

}  // namespace

struct MovieWriter::State {
  // The container writes through these callbacks into the replacing file,
  // so that nothing but a finished movie ever takes the target's name.
  ReplacingFile file;
  int64_t position = 0;
  int64_t size = 0;
  bool writeFailed = false;

  AVFormatContext* format = nullptr;
  AVIOContext* io = nullptr;
  AVCodecContext* codec = nullptr;
  AVStream* stream = nullptr;
  SwsContext* scaler = nullptr;
  AVFrame* frame = nullptr;
  AVPacket* packet = nullptr;
  std::string encoder;
  std::string path;

  int width = 0, height = 0;
  int evenWidth = 0, evenHeight = 0;
  // The padded picture, only for an odd side.
  std::vector<uint32_t> padded;
  int64_t frames = 0;
  bool open = false;

#if LIBAVFORMAT_VERSION_MAJOR >= 61
  using Bytes = const uint8_t*;
#else
  using Bytes = uint8_t*;
#endif

  static int writePacket(void* opaque, Bytes bytes, int count) {
    auto* s = static_cast<State*>(opaque);
    if (count < 0 || s->writeFailed) return AVERROR(EIO);
    if (!s->file.write(
            std::string_view(reinterpret_cast<const char*>(bytes), static_cast<size_t>(count)))) {
      s->writeFailed = true;
      return AVERROR(EIO);
    }
    s->position += count;
    if (s->position > s->size) s->size = s->position;
    return count;
  }

  static int64_t seekTo(void* opaque, int64_t offset, int whence) {
    auto* s = static_cast<State*>(opaque);
    if (whence & AVSEEK_SIZE) return s->size;
    int64_t target = offset;
    switch (whence & ~AVSEEK_FORCE) {
      case SEEK_SET:
        break;
      case SEEK_CUR:
        target = s->position + offset;
        break;
      case SEEK_END:
        target = s->size + offset;
        break;
      default:
        return AVERROR(EINVAL);
    }
    if (target < 0) return AVERROR(EINVAL);
    if (!s->file.seek(static_cast<uint64_t>(target))) {
      s->writeFailed = true;
      return AVERROR(EIO);
    }
    s->position = target;
    return target;
  }

  // Hands every packet the encoder has ready to the container.
  int drain() {
    for (;;) {
      int r = ffmpeg().avcodec_receive_packet(codec, packet);
      if (r == AVERROR(EAGAIN) || r == AVERROR_EOF) return 0;
      if (r < 0) return r;
      // Every picture lasts one frame; without a duration the container
      // gives the last one none, and players drop it.
      if (packet->duration <= 0) packet->duration = 1;
      ffmpeg().av_packet_rescale_ts(packet, codec->time_base, stream->time_base);
      packet->stream_index = stream->index;
      r = ffmpeg().av_interleaved_write_frame(format, packet);
      ffmpeg().av_packet_unref(packet);
      if (r < 0) return r;
    }
  }

  // The reason for a failed library call; a failed write gives the file's
  // own (the replacing file reports it, and removes its temporary file).
  std::string failure(const std::string& what, int error) {
    std::string why;
    if (writeFailed && !file.commit(&why)) return why;
    return what + ": " + avReason(error);
  }

  void release() {
    // A writer that never opened a movie has nothing to free, and must not
    // load the libraries just to say so.
    if (scaler) ffmpeg().sws_freeContext(scaler);
    scaler = nullptr;
    if (frame) ffmpeg().av_frame_free(&frame);
    if (packet) ffmpeg().av_packet_free(&packet);
    if (codec) ffmpeg().avcodec_free_context(&codec);
    if (format) ffmpeg().avformat_free_context(format);
    format = nullptr;
    stream = nullptr;
    if (io) {
      ffmpeg().av_freep(&io->buffer);
      ffmpeg().avio_context_free(&io);
    }
    open = false;
  }

  ~State() {
    release();
  }
};

MovieWriter::MovieWriter() : s_(std::make_unique<State>()) {}
MovieWriter::~MovieWriter() {
  abandon();
}

bool MovieWriter::isOpen() const {
  return s_->open;
}
int64_t MovieWriter::frames() const {
  return s_->frames;
}
int MovieWriter::width() const {
  return s_->width;
}
int MovieWriter::height() const {
  return s_->height;
}
int MovieWriter::encodedWidth() const {
  return s_->evenWidth;
}
int MovieWriter::encodedHeight() const {
  return s_->evenHeight;
}
std::string MovieWriter::encoderName() const {
  return s_->encoder;
}

void MovieWriter::abandon() {
  s_ = std::make_unique<State>();
}

bool MovieWriter::open(const std::string& path, int width, int height, int fps, std::string* why) {
  abandon();
  State& s = *s_;
  if (width < kMinSide || height < kMinSide || width > kMaxSide || height > kMaxSide) {
    setWhy(why, "a picture of " + std::to_string(width) + " x " + std::to_string(height) +
                    " pixels cannot be recorded (each side " + std::to_string(kMinSide) + " to " +
                    std::to_string(kMaxSide) + ")");
    return false;
  }
  if (fps < kMinFps || fps > kMaxFps) {
    setWhy(why, std::to_string(fps) + " frames per second is out of range (" +
                    std::to_string(kMinFps) + " to " + std::to_string(kMaxFps) + ")");
    return false;
  }
  const Ffmpeg& av = ffmpeg();
  if (!av.missing.empty()) {
    setWhy(why, av.missing);
    return false;
  }
  // The libraries' notes (the encoder's settings, its statistics) are not
  // for the user; a failure comes back as a reason.
  av.av_log_set_level(AV_LOG_ERROR);
  s.path = path;
  s.width = width;
  s.height = height;
  s.evenWidth = width + (width & 1);
  s.evenHeight = height + (height & 1);

  const AVCodec* codec = ffmpeg().avcodec_find_encoder_by_name("libx264");
  if (!codec) codec = ffmpeg().avcodec_find_encoder(AV_CODEC_ID_MPEG4);
  if (!codec) {
    setWhy(why, "this libavcodec has neither an H.264 nor an MPEG-4 encoder");
    return false;
  }
  s.encoder = codec->name;

  int r = ffmpeg().avformat_alloc_output_context2(&s.format, nullptr, "mp4", nullptr);
  if (r < 0 || !s.format) {
    setWhy(why, "no MP4 container: " + avReason(r));
    abandon();
    return false;
  }
  s.stream = ffmpeg().avformat_new_stream(s.format, nullptr);
  s.codec = ffmpeg().avcodec_alloc_context3(codec);
  s.frame = ffmpeg().av_frame_alloc();
  s.packet = ffmpeg().av_packet_alloc();
  if (!s.stream || !s.codec || !s.frame || !s.packet) {
    setWhy(why, "out of memory");
    abandon();
    return false;
  }
  AVCodecContext* c = s.codec;
  c->width = s.evenWidth;
  c->height = s.evenHeight;
  c->pix_fmt = AV_PIX_FMT_YUV420P;
  c->time_base = AVRational{1, fps};
  c->framerate = AVRational{fps, 1};
  c->gop_size = 2 * fps;
  // A few threads keep a frame cheap for the caller without taking a
  // shared machine's every core.
  c->thread_count = 4;
  if (s.format->oformat->flags & AVFMT_GLOBALHEADER) c->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
  if (s.encoder == "libx264") {
    ffmpeg().av_opt_set(c->priv_data, "preset", "veryfast", 0);
    // Sharp one-pixel trails: a low constant rate factor keeps them.
    ffmpeg().av_opt_set(c->priv_data, "crf", "18", 0);
  } else {
    c->flags |= AV_CODEC_FLAG_QSCALE;
    c->global_quality = FF_QP2LAMBDA * 3;
  }
  r = ffmpeg().avcodec_open2(c, codec, nullptr);
  if (r < 0) {
    setWhy(why, "cannot start the " + s.encoder + " encoder: " + avReason(r));
    abandon();
    return false;
  }
  r = ffmpeg().avcodec_parameters_from_context(s.stream->codecpar, c);
  if (r < 0) {
    setWhy(why, "cannot describe the video stream: " + avReason(r));
    abandon();
    return false;
  }
  s.stream->time_base = c->time_base;

  s.frame->format = c->pix_fmt;
  s.frame->width = c->width;
  s.frame->height = c->height;
  r = ffmpeg().av_frame_get_buffer(s.frame, 0);
  if (r < 0) {
    setWhy(why, "out of memory for a frame: " + avReason(r));
    abandon();
    return false;
  }
  s.scaler = ffmpeg().sws_getContext(s.evenWidth, s.evenHeight, AV_PIX_FMT_0RGB32, s.evenWidth,
                                     s.evenHeight, AV_PIX_FMT_YUV420P, SWS_BILINEAR, nullptr,
                                     nullptr, nullptr);
  if (!s.scaler) {
    setWhy(why, "cannot convert the pictures to yuv420p");
    abandon();
    return false;
  }
  if (s.evenWidth != width || s.evenHeight != height) {
    s.padded.assign(static_cast<size_t>(s.evenWidth) * static_cast<size_t>(s.evenHeight), 0);
  }

  // Only now the file: every refusal above leaves the disk untouched.
  std::string fileWhy;
  if (!s.file.open(path, &fileWhy)) {
    setWhy(why, fileWhy);
    abandon();
    return false;
  }
  constexpr int kBufferBytes = 1 << 16;
  auto* buffer = static_cast<unsigned char*>(ffmpeg().av_malloc(kBufferBytes));
  s.io = buffer ? ffmpeg().avio_alloc_context(buffer, kBufferBytes, 1, &s, nullptr,
                                              &State::writePacket, &State::seekTo)
                : nullptr;
  if (!s.io) {
    ffmpeg().av_free(buffer);
    setWhy(why, "out of memory");
    abandon();
    return false;
  }
  s.format->pb = s.io;
  s.format->flags |= AVFMT_FLAG_CUSTOM_IO;
  r = ffmpeg().avformat_write_header(s.format, nullptr);
  if (r < 0) {
    setWhy(why, s.failure("cannot start the MP4 file", r));
    abandon();
    return false;
  }
  s.open = true;
  return true;
}

bool MovieWriter::addFrame(const uint32_t* pixels, int stride, std::string* why) {
  State& s = *s_;
  if (!s.open) {
    setWhy(why, "no movie is being recorded");
    return false;
  }
  if (!pixels || stride < s.width) {
    setWhy(why, "a frame with rows shorter than the movie's width");
    return false;
  }
  const uint32_t* source = pixels;
  int sourceStride = stride;
  if (!s.padded.empty()) {
    for (int y = 0; y < s.evenHeight; ++y) {
      const uint32_t* row = pixels + static_cast<size_t>(y < s.height ? y : s.height - 1) * stride;
      uint32_t* out = s.padded.data() + static_cast<size_t>(y) * s.evenWidth;
      std::memcpy(out, row, static_cast<size_t>(s.width) * sizeof(uint32_t));
      if (s.evenWidth != s.width) out[s.width] = row[s.width - 1];
    }
    source = s.padded.data();
    sourceStride = s.evenWidth;
  }
  int r = ffmpeg().av_frame_make_writable(s.frame);
  if (r < 0) {
    setWhy(why, "out of memory for a frame: " + avReason(r));
    abandon();
    return false;
  }
  const uint8_t* planes[1] = {reinterpret_cast<const uint8_t*>(source)};
  const int strides[1] = {sourceStride * 4};
  ffmpeg().sws_scale(s.scaler, planes, strides, 0, s.evenHeight, s.frame->data, s.frame->linesize);
  s.frame->pts = s.frames;
  r = ffmpeg().avcodec_send_frame(s.codec, s.frame);
  if (r >= 0) r = s.drain();
  if (r < 0) {
    setWhy(why, s.failure("cannot encode frame " + std::to_string(s.frames + 1), r));
    abandon();
    return false;
  }
  ++s.frames;
  return true;
}

bool MovieWriter::finish(std::string* why) {
  State& s = *s_;
  if (!s.open) {
    setWhy(why, "no movie is being recorded");
    return false;
  }
  int r = ffmpeg().avcodec_send_frame(s.codec, nullptr);
  if (r >= 0) r = s.drain();
  if (r >= 0) r = ffmpeg().av_write_trailer(s.format);
  if (r >= 0) {
    ffmpeg().avio_flush(s.io);
    if (s.io->error < 0) r = s.io->error;
  }
  if (r < 0) {
    setWhy(why, s.failure("cannot finish the MP4 file", r));
    abandon();
    return false;
  }
  std::string fileWhy;
  if (!s.file.commit(&fileWhy)) {
    setWhy(why, fileWhy);
    abandon();
    return false;
  }
  const int64_t frames = s.frames;
  s.release();
  s.frames = frames;
  return true;
}

}  // namespace tumbits
