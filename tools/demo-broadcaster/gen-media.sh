#!/bin/sh
# Makes the demo broadcaster's eight channel clips: a spoken station
# announcement followed by a channel-specific background sound, encoded as
# constant-bitrate MP3 (48 kbit/s, 22 050 Hz, mono) so the live streams can
# loop the frames seamlessly and pace them by frame duration.
#   gen-media.sh OUTDIR
set -eu
out="$1"
mkdir -p "$out"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# channel | espeak voice | announcement | background wave | frequency | volume
while IFS='|' read -r ch voice text wave freq vol; do
  [ -n "$ch" ] || continue
  espeak-ng -v "$voice" -s 150 -w "$work/ann$ch.wav" "$text"
  gst-launch-1.0 -q concat name=c \
      ! audioconvert ! audioresample ! audio/x-raw,rate=22050,channels=1 \
      ! lamemp3enc target=bitrate bitrate=48 cbr=true \
      ! filesink location="$work/ch$ch.mp3" \
    filesrc location="$work/ann$ch.wav" ! wavparse ! audioconvert ! audioresample \
      ! audio/x-raw,format=S16LE,rate=22050,channels=1 ! c. \
    audiotestsrc wave="$wave" freq="$freq" volume="$vol" samplesperbuffer=2205 num-buffers=220 \
      ! audio/x-raw,format=S16LE,rate=22050,channels=1 ! c.
  mv "$work/ch$ch.mp3" "$out/ch$ch.mp3"
done <<'LIST'
1|ko|브리오 데모 방송, 채널 일. 아침의 노래. Brio demo, channel one, Morning Song.|ticks|660|0.25
2|en|Brio demo, channel two, City FM. 브리오 데모 채널 이.|pink-noise|0|0.08
3|ko|브리오 데모 방송, 채널 삼. 클래식 정원. Channel three, Classic Garden.|sine|220|0.05
4|en|Brio demo, channel four, Talk and Pop. 채널 사.|ticks|880|0.2
5|ko|브리오 데모 방송, 채널 오. 재즈 라운지. Channel five, Jazz Lounge.|red-noise|0|0.15
6|en|Brio demo, channel six, Rock Tower. 채널 육.|ticks|440|0.3
7|ko|브리오 데모 방송, 채널 칠. 국악 마당. Channel seven, Korean Traditional.|triangle|330|0.05
8|en|Brio demo, channel eight, News and Weather. 채널 팔.|blue-noise|0|0.04
LIST
