/*
 * Encodes a track's playback as an animated GIF. AnimationFrames picks which of the track's states
 * become frames at the given speed. Each frame is drawn as a scene image, and its pixels are
 * mapped row by row to indices in the scene's own palette for EncodeGif.
 */
#include "ui/mechanism_animation.h"

#include <span>

#include "scene/gif_animation.h"
#include "scene/mechanism_scene.h"
#include "scene/playback.h"
#include "scene/scene_table.h"
#include "ui/scene_painter.h"

static_assert(SceneWidth <= 640, "the animation is at most 640 pixels wide");

std::string MechanismGif(const TMechanismTrack& track, double speed)
{
    const std::vector<std::size_t> frames = AnimationFrames(track, speed);
    const TSceneScale scale = SceneScaleOf(track);
    TGifFormat format;
    format.Width = SceneWidth;
    format.Height = SceneHeight;
    format.Palette.assign(SceneColours.begin(), SceneColours.end());
    // The delay is in hundredths of a second and uses integer division: 25 frames a second gives
    // 100 / 25 = 4.
    format.DelayCentiseconds = 100 / AnimationFramesPerSecond;
    format.Loop = true;
    return EncodeGif(format, frames.size(), [&](std::size_t frame, std::vector<std::uint8_t>& indices) {
        // Every frame uses the one scale taken from the whole track, so the mechanism keeps its
        // size from frame to frame.
        const QImage image = SceneImage(MechanismScene(track.Params, StateAt(track, frames[frame]), scale), false);
        for (int y = 0; y < image.height(); ++y) {
            // Each row is read as one 32-bit value per pixel. Row y's indices start at y times the
            // width, so the rows lie end to end.
            const auto* row = reinterpret_cast<const std::uint32_t*>(image.constScanLine(y));
            IndexPixels(std::span(row, std::size_t(image.width())), format.Palette,
                        indices.data() + std::size_t(y) * std::size_t(image.width()));
        }
    });
}
