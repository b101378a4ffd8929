#!/usr/bin/env python3
"""Synthesises notify.wav: a soft two-note bell, under half a second.

Run it from this folder after changing the sound; the result is committed.
"""
import math
import struct
import wave

RATE = 44100
LENGTH = 0.42  # seconds
NOTES = [  # (start in seconds, frequency in Hz, loudness)
    (0.00, 1318.5, 0.50),  # E6
    (0.11, 1046.5, 0.45),  # C6
]
PARTIALS = [(1.0, 1.0), (2.0, 0.28), (3.01, 0.10)]  # bell-like overtones: (ratio, weight)


def sample(t):
    value = 0.0
    for start, frequency, loudness in NOTES:
        local = t - start
        if local < 0:
            continue
        attack = min(1.0, local / 0.004)  # 4 ms attack: no click
        for ratio, weight in PARTIALS:
            decay = math.exp(-local * (9.0 + 6.0 * ratio))
            value += loudness * weight * attack * decay * math.sin(2 * math.pi * frequency * ratio * local)
    fade = min(1.0, (LENGTH - t) / 0.03)  # gentle end, no cut
    return value * fade


def main():
    frames = bytearray()
    for n in range(int(RATE * LENGTH)):
        value = max(-1.0, min(1.0, sample(n / RATE)))
        frames += struct.pack('<h', int(value * 26000))
    with wave.open('notify.wav', 'wb') as out:
        out.setnchannels(1)
        out.setsampwidth(2)
        out.setframerate(RATE)
        out.writeframes(bytes(frames))


if __name__ == '__main__':
    main()
