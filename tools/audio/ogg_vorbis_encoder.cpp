/*
 * Encodes a stereo buffer into an in-memory Ogg Vorbis stream with libvorbis and libogg. The three
 * header packets are flushed onto pages of their own. Samples are then fed in chunks, and after
 * each chunk drain moves finished blocks through analysis and bitrate management into Ogg pages,
 * appended to `out` in order. An empty write marks the end of the stream, a final flush emits the
 * remaining page, and the library states are cleared.
 */
#include "tools/audio/ogg_vorbis_encoder.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>

namespace audiogen {

namespace {

void appendPage(std::vector<uint8_t>& out, const ogg_page& page) {
  out.insert(out.end(), page.header, page.header + page.header_len);
  out.insert(out.end(), page.body, page.body + page.body_len);
}

}  // namespace

std::vector<uint8_t> encodeOggVorbis(const StereoBuffer& pcm, float quality, int serial,
                                     const std::string& title) {
  std::vector<uint8_t> out;
  vorbis_info info;
  vorbis_info_init(&info);
  // Two channels at kSampleRate. If libvorbis refuses the quality, an empty vector is returned and
  // no other state has been set up yet.
  if (vorbis_encode_init_vbr(&info, 2, kSampleRate, quality) != 0) {
    vorbis_info_clear(&info);
    return out;
  }
  vorbis_comment comment;
  vorbis_comment_init(&comment);
  vorbis_comment_add_tag(&comment, "TITLE", title.c_str());
  vorbis_comment_add_tag(&comment, "ARTIST", "Tessellix");

  vorbis_dsp_state dsp;
  vorbis_block block;
  vorbis_analysis_init(&dsp, &info);
  vorbis_block_init(&dsp, &block);
  ogg_stream_state stream;
  ogg_stream_init(&stream, serial);

  ogg_packet header, commentHeader, codeHeader;
  vorbis_analysis_headerout(&dsp, &comment, &header, &commentHeader, &codeHeader);
  ogg_stream_packetin(&stream, &header);
  ogg_stream_packetin(&stream, &commentHeader);
  ogg_stream_packetin(&stream, &codeHeader);
  ogg_page page;
  // The audio starts on a fresh page, as decoders expect.
  while (ogg_stream_flush(&stream, &page) != 0) appendPage(out, page);

  auto drain = [&] {
    ogg_packet packet;
    // Pulls every block ready so far, analyses it, and writes out each packet the bitrate manager
    // releases; pageout only emits pages that are full.
    while (vorbis_analysis_blockout(&dsp, &block) == 1) {
      vorbis_analysis(&block, nullptr);
      vorbis_bitrate_addblock(&block);
      while (vorbis_bitrate_flushpacket(&dsp, &packet) == 1) {
        ogg_stream_packetin(&stream, &packet);
        while (ogg_stream_pageout(&stream, &page) != 0) appendPage(out, page);
      }
    }
  };

  constexpr size_t kChunk = 4096;
  size_t total = pcm.frames();
  // 4096 frames at a time. The last chunk takes what is left, and an empty buffer feeds nothing
  // before the end marker.
  for (size_t start = 0; start < total; start += kChunk) {
    size_t count = std::min(kChunk, total - start);
    float** buffers = vorbis_analysis_buffer(&dsp, static_cast<int>(count));
    for (size_t i = 0; i < count; ++i) {
      // The buffers are per channel: index 0 is left and index 1 is right.
      buffers[0][i] = std::clamp(pcm.left[start + i], -1.0f, 1.0f);
      buffers[1][i] = std::clamp(pcm.right[start + i], -1.0f, 1.0f);
    }
    vorbis_analysis_wrote(&dsp, static_cast<int>(count));
    drain();
  }
  // Writing zero frames tells libvorbis the stream has ended. The drain after it emits the last
  // packets, and the flush pushes out the final page.
  vorbis_analysis_wrote(&dsp, 0);  // end of stream
  drain();
  while (ogg_stream_flush(&stream, &page) != 0) appendPage(out, page);

  // Clears each state in the reverse order of its setup.
  ogg_stream_clear(&stream);
  vorbis_block_clear(&block);
  vorbis_dsp_clear(&dsp);
  vorbis_comment_clear(&comment);
  vorbis_info_clear(&info);
  return out;
}

}  // namespace audiogen
