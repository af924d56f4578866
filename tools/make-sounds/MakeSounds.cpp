// Writes the game's short sounds and battle music as 16-bit mono WAVE files under content/sounds.
// Everything is synthesised from a fixed seed, so running it again gives the same files.
// Build and run through tools/make-sounds/make-sounds.

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace
{
constexpr double Pi = 3.14159265358979323846;

struct Noise
{
    uint32_t State = 0x2545F491u;
    double Next()
    {
        State = State * 1664525u + 1013904223u;
        return (State >> 8) / double(1u << 24) * 2.0 - 1.0;
    }
};

void WriteU16(std::FILE* f, uint16_t v)
{
    std::fputc(v & 0xFF, f);
    std::fputc(v >> 8, f);
}
void WriteU32(std::FILE* f, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        std::fputc((v >> (8 * i)) & 0xFF, f);
}

bool WriteWav(const std::string& path, int rate, const std::vector<double>& samples)
{
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr)
    {
        std::fprintf(stderr, "make-sounds: cannot write %s\n", path.c_str());
        return false;
    }
    uint32_t bytes = static_cast<uint32_t>(samples.size() * 2);
    std::fwrite("RIFF", 1, 4, f);
    WriteU32(f, 36 + bytes);
    std::fwrite("WAVEfmt ", 1, 8, f);
    WriteU32(f, 16);
    WriteU16(f, 1);
    WriteU16(f, 1);
    WriteU32(f, static_cast<uint32_t>(rate));
    WriteU32(f, static_cast<uint32_t>(rate) * 2);
    WriteU16(f, 2);
    WriteU16(f, 16);
    std::fwrite("data", 1, 4, f);
    WriteU32(f, bytes);
    for (double s : samples)
    {
        double clipped = std::fmax(-1.0, std::fmin(1.0, s));
        WriteU16(f, static_cast<uint16_t>(static_cast<int16_t>(std::lround(clipped * 32767.0))));
    }
    std::fclose(f);
    std::printf("  %s (%zu samples)\n", path.c_str(), samples.size());
    return true;
}

std::vector<double> Render(int rate, double seconds, const std::function<double(double)>& at)
{
    std::vector<double> out(static_cast<size_t>(seconds * rate));
    for (size_t i = 0; i < out.size(); ++i)
        out[i] = at(double(i) / rate);
    return out;
}

double Envelope(double t, double attack, double decay)
{
    return t < attack ? t / attack : std::exp(-(t - attack) / decay);
}

double Note(int semitonesFromA4)
{
    return 440.0 * std::pow(2.0, semitonesFromA4 / 12.0);
}
} // namespace

int main(int argc, char** argv)
{
    std::string root = argc > 1 ? argv[1] : "content/sounds";
    const int rate = 22050;
    bool ok = true;
    Noise noise;

    ok &= WriteWav(
        root + "/clips/Click.wav", rate,
        Render(rate, 0.05,
               [&](double t)
               { return 0.6 * Envelope(t, 0.001, 0.008) * (0.5 * noise.Next() + 0.5 * std::sin(2 * Pi * 1800 * t)); }));

    // One rising chirp per star: the more stars, the more and higher the notes.
    for (int stars = 1; stars <= 5; ++stars)
    {
        double step = 0.09;
        ok &= WriteWav(root + "/clips/StarUp" + std::to_string(stars) + ".wav", rate,
                       Render(rate, step * stars + 0.25,
                              [&](double t)
                              {
                                  int index = std::min(stars - 1, static_cast<int>(t / step));
                                  double local = t - index * step;
                                  double f = Note(3 + index * 4 + stars);
                                  return 0.5 * Envelope(local, 0.004, 0.08) * std::sin(2 * Pi * f * t);
                              }));
    }

    ok &= WriteWav(root + "/clips/ImpactWood.wav", rate,
                   Render(rate, 0.25,
                          [&](double t)
                          {
                              double body = std::sin(2 * Pi * (180 - 200 * t) * t);
                              return 0.8 * Envelope(t, 0.002, 0.04) * (0.6 * body + 0.4 * noise.Next());
                          }));
    ok &= WriteWav(root + "/clips/ImpactMetal.wav", rate,
                   Render(rate, 0.6,
                          [&](double t)
                          {
                              double ring = std::sin(2 * Pi * 1230 * t) + 0.6 * std::sin(2 * Pi * 1977 * t) +
                                            0.3 * std::sin(2 * Pi * 3150 * t);
                              return 0.35 * Envelope(t, 0.001, 0.15) * ring +
                                     0.2 * Envelope(t, 0.001, 0.01) * noise.Next();
                          }));

    // Two seconds of wind that loops without a seam: the gusts follow whole cycles of the loop.
    {
        double low = 0.0;
        ok &= WriteWav(root + "/clips/AmbientWind.wav", rate,
                       Render(rate, 2.0,
                              [&](double t)
                              {
                                  low += 0.03 * (noise.Next() - low);
                                  double gust = 0.6 + 0.4 * std::sin(2 * Pi * 0.5 * t);
                                  return 1.5 * gust * low;
                              }));
    }

    // Battle music: five variants of one two-bar loop at 120 beats a minute, equal in length, each
    // star count adding a layer, so switching tracks in step keeps the beat.
    const double beat = 0.5;
    const double length = 8 * beat;
    const int bass[8] = {-24, -24, -17, -17, -19, -19, -22, -21};
    const int lead[8] = {3, 7, 10, 7, 5, 8, 12, 10};
    const int musicRate = rate / 2; // a lower rate keeps the five loops small
    for (int stars = 1; stars <= 5; ++stars)
    {
        Noise hats;
        ok &= WriteWav(
            root + "/music/BattleMusic" + std::to_string(stars) + ".wav", musicRate,
            Render(musicRate, length,
                   [&](double t)
                   {
                       int b = static_cast<int>(t / beat) % 8;
                       double inBeat = std::fmod(t, beat);
                       double eighth = std::fmod(t, beat / 2);
                       double s = 0.28 * Envelope(eighth, 0.005, 0.12) *
                                  (std::sin(2 * Pi * Note(bass[b]) * t) > 0 ? 1.0 : -1.0) * 0.6;
                       if (stars >= 2)
                           s += 0.10 * Envelope(eighth, 0.001, 0.02) * hats.Next();
                       if (stars >= 3)
                           s += 0.45 * Envelope(inBeat, 0.002, 0.07) * std::sin(2 * Pi * (90 - 60 * inBeat) * inBeat);
                       if (stars >= 4)
                           s += 0.16 * Envelope(inBeat, 0.01, 0.25) * std::sin(2 * Pi * Note(lead[b]) * t);
                       if (stars >= 5)
                           s += 0.08 * std::sin(2 * Pi * (700 + 250 * std::sin(2 * Pi * t / length * 4)) * t);
                       return s;
                   }));
    }
    // The droppings: a soft plop as one leaves the bird and a wet splat where it lands. Their own noise
    // source, so the sounds above stay as they were.
    {
        Noise wet;
        ok &= WriteWav(root + "/clips/PoopDrop.wav", rate,
                       Render(rate, 0.12,
                              [&](double t)
                              {
                                  double plop = std::sin(2 * Pi * (520 - 2600 * t) * t);
                                  return 0.5 * Envelope(t, 0.003, 0.03) * (0.85 * plop + 0.15 * wet.Next());
                              }));
        double low = 0.0;
        ok &= WriteWav(root + "/clips/PoopSplat.wav", rate,
                       Render(rate, 0.3,
                              [&](double t)
                              {
                                  low += 0.35 * (wet.Next() - low);
                                  double thud = std::sin(2 * Pi * (140 - 180 * t) * t);
                                  return 0.9 * Envelope(t, 0.002, 0.06) * (0.7 * low + 0.4 * thud);
                              }));
    }
    // The guns: a sharp crack with a low tail for a shot, a dry click for a shot with no rounds left. Their own
    // noise source, so the sounds above stay as they were.
    {
        Noise powder;
        double tail = 0.0;
        ok &= WriteWav(root + "/clips/GunShot.wav", rate,
                       Render(rate, 0.35,
                              [&](double t)
                              {
                                  tail += 0.2 * (powder.Next() - tail);
                                  double crack = powder.Next();
                                  double boom = std::sin(2 * Pi * (110 - 120 * t) * t);
                                  return Envelope(t, 0.001, 0.012) * 0.8 * crack +
                                         Envelope(t, 0.002, 0.09) * (0.6 * tail + 0.35 * boom);
                              }));
        ok &= WriteWav(root + "/clips/GunEmpty.wav", rate,
                       Render(rate, 0.06,
                              [&](double t)
                              {
                                  double tick = std::sin(2 * Pi * 2400 * t) + 0.5 * std::sin(2 * Pi * 3700 * t);
                                  return 0.4 * Envelope(t, 0.0005, 0.006) * (0.6 * tick + 0.4 * powder.Next());
                              }));
    }
    // The police megaphone: a loop of a crackly, band-limited voice calling out, two phrases of syllables over
    // a wavering pitch, whole cycles only so it loops without a seam. Its own noise source, so the sounds above
    // stay as they were.
    {
        Noise crackle;
        const double loop = 2.0;
        ok &= WriteWav(root + "/clips/Megaphone.wav", rate,
                       Render(rate, loop,
                              [&](double t)
                              {
                                  double syllable = std::fmod(t, 0.25) / 0.25;
                                  double phrase = std::fmod(t, 1.0);
                                  double spoken = phrase < 0.75 ? std::sin(Pi * syllable) : 0.0;
                                  // The phase of a pitch of 180 Hz wavering by 40 Hz once a second and 25 Hz four
                                  // times.
                                  double phase = 2 * Pi *
                                                 (180 * t - 40 / (2 * Pi) * std::cos(2 * Pi * t) -
                                                  25 / (8 * Pi) * std::cos(2 * Pi * 4 * t));
                                  double buzz = 0.0;
                                  for (int h = 1; h <= 8; ++h)
                                      buzz += std::sin(h * phase) / h * (h >= 3 && h <= 6 ? 1.6 : 0.5);
                                  return spoken * (0.22 * buzz + 0.06 * crackle.Next());
                              }));
    }
    // The explosives: a blast of noise over a falling low boom with a long rumble, and the hiss of a lit fuse,
    // crackling noise in whole cycles so it loops without a seam. Their own noise source, so the sounds above stay
    // as they were.
    {
        Noise blast;
        double rumble = 0.0;
        ok &= WriteWav(root + "/clips/Explosion.wav", rate,
                       Render(rate, 1.4,
                              [&](double t)
                              {
                                  rumble += 0.04 * (blast.Next() - rumble);
                                  double boom = std::sin(2 * Pi * (70 - 30 * t) * t);
                                  return Envelope(t, 0.001, 0.05) * 0.7 * blast.Next() +
                                         Envelope(t, 0.004, 0.35) * (2.2 * rumble + 0.5 * boom);
                              }));
        double hiss = 0.0;
        ok &= WriteWav(root + "/clips/FuseHiss.wav", rate,
                       Render(rate, 1.0,
                              [&](double t)
                              {
                                  hiss += 0.6 * (blast.Next() - hiss);
                                  double flicker = 0.7 + 0.3 * std::sin(2 * Pi * 6 * t);
                                  double crackle = std::fmod(t, 0.125) < 0.004 ? blast.Next() : 0.0;
                                  return 0.25 * flicker * hiss + 0.3 * crackle;
                              }));
    }
    // The tank: its cannon, a deep thud under a blast of noise with a long rolling tail, and the engine's diesel
    // rumble, a loop of whole cycles (firing pulses 24 times a second over a low hum) so it repeats without a
    // seam. Their own noise source, so the sounds around them stay as they were.
    {
        Noise armour;
        double roll = 0.0;
        ok &= WriteWav(root + "/clips/TankShot.wav", rate,
                       Render(rate, 1.1,
                              [&](double t)
                              {
                                  roll += 0.06 * (armour.Next() - roll);
                                  double thud = std::sin(2 * Pi * (55 - 25 * t) * t);
                                  return Envelope(t, 0.001, 0.03) * 0.8 * armour.Next() +
                                         Envelope(t, 0.003, 0.25) * (1.8 * roll + 0.7 * thud);
                              }));
        double chug = 0.0;
        ok &= WriteWav(root + "/clips/TankEngine.wav", rate,
                       Render(rate, 1.0,
                              [&](double t)
                              {
                                  double pulse = std::exp(-std::fmod(t, 1.0 / 24) * 24 * 5.0);
                                  chug += 0.1 * (armour.Next() - chug);
                                  double hum = std::sin(2 * Pi * 48 * t) + 0.4 * std::sin(2 * Pi * 96 * t);
                                  return 0.3 * pulse * (4.0 * chug + 0.5 * hum) + 0.08 * hum;
                              }));
    }
    // The air police: a shotgun volley (a heavier crack than the pistol's and a longer tail), the helicopter's
    // rotor beat and a drone's rotor whine, both loops of whole cycles so they repeat without a seam. Their own
    // noise source, so the sounds above stay as they were.
    {
        Noise air;
        double tail = 0.0;
        ok &= WriteWav(root + "/clips/ShotgunVolley.wav", rate,
                       Render(rate, 0.5,
                              [&](double t)
                              {
                                  tail += 0.12 * (air.Next() - tail);
                                  double crack = air.Next();
                                  double boom = std::sin(2 * Pi * (80 - 70 * t) * t);
                                  return Envelope(t, 0.001, 0.02) * 0.9 * crack +
                                         Envelope(t, 0.002, 0.16) * (0.8 * tail + 0.45 * boom);
                              }));
        double wash = 0.0;
        ok &= WriteWav(root + "/clips/HelicopterRotor.wav", rate,
                       Render(rate, 1.0,
                              [&](double t)
                              {
                                  // Blade passes eight times a second, each a thump of low-passed noise.
                                  double pass = std::fmod(t, 0.125) / 0.125;
                                  double thump = std::exp(-pass * 9.0);
                                  wash += 0.08 * (air.Next() - wash);
                                  double hum = std::sin(2 * Pi * 64 * t);
                                  return 0.55 * thump * (0.7 * wash * 6.0 + 0.3 * hum) + 0.04 * air.Next();
                              }));
        ok &= WriteWav(root + "/clips/DroneRotor.wav", rate,
                       Render(rate, 1.0,
                              [&](double t)
                              {
                                  double whine = std::sin(2 * Pi * 220 * t) + 0.5 * std::sin(2 * Pi * 440 * t) +
                                                 0.3 * std::sin(2 * Pi * 660 * t);
                                  double beat = 0.8 + 0.2 * std::sin(2 * Pi * 6 * t);
                                  return 0.12 * beat * whine + 0.03 * air.Next();
                              }));
    }
    // The picket's public address: a two-note chime (three notes for the start) and then a crackly, buzzing voice
    // calling out a phrase of syllables, longer for the earlier announcements. Their own noise source, so the
    // sounds above stay as they were.
    {
        Noise hiss;
        auto announcement = [&](const std::vector<int>& chime, int syllables)
        {
            const double noteLength = 0.45;
            const double chimeLength = noteLength * static_cast<double>(chime.size());
            const double speech = 0.22 * syllables;
            return Render(rate, chimeLength + 0.2 + speech + 0.3,
                          [&, chimeLength, noteLength, syllables](double t)
                          {
                              if (t < chimeLength)
                              {
                                  size_t index = static_cast<size_t>(t / noteLength);
                                  double local = t - noteLength * static_cast<double>(index);
                                  double f = Note(chime[index]);
                                  return 0.35 * Envelope(local, 0.005, 0.25) *
                                         (std::sin(2 * Pi * f * t) + 0.3 * std::sin(2 * Pi * 2 * f * t));
                              }
                              double s = t - chimeLength - 0.2;
                              if (s < 0.0 || s >= 0.22 * syllables)
                                  return 0.01 * hiss.Next();
                              double syllable = std::fmod(s, 0.22) / 0.22;
                              double phase = 2 * Pi * (150 * s - 30 / (2 * Pi * 3) * std::cos(2 * Pi * 3 * s));
                              double buzz = 0.0;
                              for (int h = 1; h <= 7; ++h)
                                  buzz += std::sin(h * phase) / h * (h >= 2 && h <= 5 ? 1.5 : 0.5);
                              return std::sin(Pi * syllable) * (0.2 * buzz + 0.05 * hiss.Next());
                          });
        };
        ok &= WriteWav(root + "/clips/PaSoon.wav", rate, announcement({3, -1}, 9));
        ok &= WriteWav(root + "/clips/PaIn30Sec.wav", rate, announcement({3, -1}, 7));
        ok &= WriteWav(root + "/clips/PaNow.wav", rate, announcement({-1, 3, 7}, 5));
    }
    // The traffic's engines: two petrol idles, a four-stroke's firing pulses over a low hum, one a little lower
    // and rougher than the other so a street of cars does not drone in unison. Loops of whole cycles, so they
    // repeat without a seam; their own noise source, so the sounds above stay as they were.
    {
        Noise exhaust;
        const double firings[] = {30.0, 25.0};
        const double roughness[] = {0.08, 0.14};
        for (int k = 0; k < 2; ++k)
        {
            double burble = 0.0;
            const double firing = firings[k];
            const double rough = roughness[k];
            ok &= WriteWav(root + "/clips/CarEngine" + std::to_string(k + 1) + ".wav", rate,
                           Render(rate, 1.0,
                                  [&](double t)
                                  {
                                      double pulse = std::exp(-std::fmod(t, 1.0 / firing) * firing * 4.0);
                                      burble += rough * (exhaust.Next() - burble);
                                      double hum =
                                          std::sin(2 * Pi * firing * 2 * t) + 0.3 * std::sin(2 * Pi * firing * 4 * t);
                                      return 0.25 * pulse * (3.0 * burble + 0.5 * hum) + 0.06 * hum;
                                  }));
        }
    }
    return ok ? 0 : 1;
}
