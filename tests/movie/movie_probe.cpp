/*
 * Opens a movie with libavformat, picks its video stream, decodes that stream with libavcodec and
 * gathers the results in one MovieProbe. The stream's properties are copied first; then packets go
 * to the decoder and the finished pictures are drained after them, counted and reduced to a mean
 * brightness. Failures after the open leave through one cleanup step that also settles ok and why.
 */
#include "movie_probe.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

namespace tumbits {
namespace {

std::string avReason(int error) {
  char text[AV_ERROR_MAX_STRING_SIZE] = {};
  av_strerror(error, text, sizeof text);
  return text;
}

// Rows are found through linesize, which can be larger than the width because FFmpeg pads rows;
// the padding stays out of the mean. Two pixels of 16 and 235 give 125.5.
void noteFrame(const AVFrame* f, MovieProbe& p) {
  ++p.frames;
  double sum = 0;
  for (int y = 0; y < f->height; ++y) {
    const uint8_t* row = f->data[0] + static_cast<ptrdiff_t>(y) * f->linesize[0];
    for (int x = 0; x < f->width; ++x) sum += row[x];
  }
  p.meanLuma.push_back(sum / (static_cast<double>(f->width) * f->height));
}

}  // namespace

MovieProbe probeMovie(const std::string& path) {
  MovieProbe p;
  AVFormatContext* format = nullptr;
  int r = avformat_open_input(&format, path.c_str(), nullptr, nullptr);
  if (r < 0) {
    p.why = "cannot open: " + avReason(r);
    return p;
  }
  AVCodecContext* codec = nullptr;
  AVPacket* packet = av_packet_alloc();
  AVFrame* frame = av_frame_alloc();
  // Captures the pointers by reference, so it frees what exists at the time of the call. On the
  // early exits codec is still null, which avcodec_free_context accepts.
  auto done = [&](const std::string& why) {
    p.why = why;
    p.ok = why.empty();
    av_frame_free(&frame);
    av_packet_free(&packet);
    avcodec_free_context(&codec);
    avformat_close_input(&format);
    return p;
  };
  r = avformat_find_stream_info(format, nullptr);
  if (r < 0) return done("no stream info: " + avReason(r));
  p.container = format->iformat->name;
  const AVCodec* decoder = nullptr;
  const int video = av_find_best_stream(format, AVMEDIA_TYPE_VIDEO, -1, -1, &decoder, 0);
  if (video < 0 || !decoder) return done("no video stream");
  const AVStream* stream = format->streams[video];
  p.codec = decoder->name;
  p.width = stream->codecpar->width;
  p.height = stream->codecpar->height;
  p.fps = av_q2d(stream->avg_frame_rate);
  codec = avcodec_alloc_context3(decoder);
  avcodec_parameters_to_context(codec, stream->codecpar);
  r = avcodec_open2(codec, decoder, nullptr);
  if (r < 0) return done("cannot open the decoder: " + avReason(r));
  auto receive = [&]() {
    while (avcodec_receive_frame(codec, frame) >= 0) {
      noteFrame(frame, p);
      av_frame_unref(frame);
    }
  };
  while (av_read_frame(format, packet) >= 0) {
    if (packet->stream_index == video) {
      r = avcodec_send_packet(codec, packet);
      if (r < 0 && r != AVERROR(EAGAIN)) {
        av_packet_unref(packet);
        return done("a packet does not decode: " + avReason(r));
      }
      receive();
    }
    av_packet_unref(packet);
  }
  // A null packet starts draining. Decoders can hold pictures back for reordering, and without
  // this the last ones would be missing from the count.
  avcodec_send_packet(codec, nullptr);
  receive();
  return done("");
}

}  // namespace tumbits
