#!/usr/bin/python3
"""Draws the about window's picture, about.png (70 x 91, true colour).

The electrode box seen from the front over a colour map of its potential,
with a few electron paths from the left floor plate onto the anode. Only the
standard library is used, so the picture can be remade anywhere:
    /usr/bin/python3 resources/make_about_picture.py resources/about.png
"""
import math
import struct
import sys
import zlib

W, H = 70, 91
SS = 4  # supersampling factor per axis
CW, CH = W * SS, H * SS

# World rectangle x -10..10, y 0..10 mapped onto the picture with a margin.
LEFT, RIGHT, TOP, BOTTOM = 4 * SS, (W - 4) * SS, 8 * SS, (H - 8) * SS


def to_canvas(x, y):
    return (LEFT + (x + 10) / 20 * (RIGHT - LEFT), BOTTOM - y / 10 * (BOTTOM - TOP))


def solve_field(cathode=-1.0, anode=20.0, nx=41, ny=21, sweeps=400):
    """A coarse relaxation of the same arrangement (spacing 0.5)."""
    phi = [[0.0] * ny for _ in range(nx)]
    fixed = {}
    for i in range(nx):
        x = -10 + i * 0.5
        for j in range(ny):
            y = j * 0.5
            if i in (0, nx - 1) or j in (0, ny - 1) or y >= 9.5:
                fixed[(i, j)] = 0.0
            elif y <= 0.5 and -0.5 <= x <= 0.5:
                fixed[(i, j)] = cathode
            elif y <= 0.5 and x >= 3:
                fixed[(i, j)] = anode
            elif y <= 0.5 and x <= -3:
                fixed[(i, j)] = 0.0
    for _ in range(sweeps):
        for (i, j), v in fixed.items():
            phi[i][j] = v
        for i in range(1, nx - 1):
            for j in range(1, ny - 1):
                if (i, j) not in fixed:
                    phi[i][j] = (phi[i - 1][j] + phi[i + 1][j] + phi[i][j - 1] + phi[i][j + 1]) / 4
    return phi


def sample(phi, x, y):
    i = min(max((x + 10) / 0.5, 0), len(phi) - 1.001)
    j = min(max(y / 0.5, 0), len(phi[0]) - 1.001)
    i0, j0 = int(i), int(j)
    fi, fj = i - i0, j - j0
    return ((1 - fi) * (1 - fj) * phi[i0][j0] + fi * (1 - fj) * phi[i0 + 1][j0]
            + (1 - fi) * fj * phi[i0][j0 + 1] + fi * fj * phi[i0 + 1][j0 + 1])


def main(path):
    phi = solve_field()
    img = [[(0.02, 0.02, 0.06)] * CW for _ in range(CH)]

    def blend(px, py, colour, alpha=1.0):
        if 0 <= px < CW and 0 <= py < CH:
            r, g, b = img[py][px]
            img[py][px] = (r + (colour[0] - r) * alpha, g + (colour[1] - g) * alpha,
                           b + (colour[2] - b) * alpha)

    def fill(x0, y0, x1, y1, colour):
        (cx0, cy0), (cx1, cy1) = to_canvas(x0, y1), to_canvas(x1, y0)
        for py in range(int(cy0), int(math.ceil(cy1))):
            for px in range(int(cx0), int(math.ceil(cx1))):
                blend(px, py, colour)

    def disk(cx, cy, radius, colour):
        for py in range(int(cy - radius), int(cy + radius) + 1):
            for px in range(int(cx - radius), int(cx + radius) + 1):
                if (px + 0.5 - cx) ** 2 + (py + 0.5 - cy) ** 2 <= radius * radius:
                    blend(px, py, colour)

    # The potential map, dimmed so that the paths stand out.
    for py in range(TOP, BOTTOM):
        for px in range(LEFT, RIGHT):
            x = (px + 0.5 - LEFT) / (RIGHT - LEFT) * 20 - 10
            y = (BOTTOM - py - 0.5) / (BOTTOM - TOP) * 10
            v = sample(phi, x, y)
            level = min(abs(v) / 4, 1.0) ** 0.6 * 0.55
            img[py][px] = (level, 0.02, 0.08) if v > 0 else (0.02, 0.04, 0.08 + level)

    # Electrodes: earthed plates grey, cathode blue, anode red.
    fill(-10, 9.5, 10, 10, (0.5, 0.5, 0.5))
    fill(-10, 0, -3, 0.5, (0.5, 0.5, 0.5))
    fill(-0.5, 0, 0.5, 0.5, (0.2, 0.3, 1.0))
    fill(3, 0, 10, 0.5, (1.0, 0.15, 0.1))

    # Corner posts as the box's side edges.
    for x in (-10, 10):
        cx, _ = to_canvas(x, 0)
        for py in range(TOP, BOTTOM):
            for dx in range(-SS // 2, SS // 2 + 1):
                blend(int(cx) + dx, py, (0.7, 0.7, 0.7))

    # Electron paths: released from the left plate, pulled onto the anode.
    for k, (x, vx, vy) in enumerate([(-9, 0.6, 1.6), (-7.5, 0.8, 1.0), (-6, 0.4, 2.2),
                                      (-4.5, 1.0, 0.6)]):
        y = 0.6
        colour = [(1.0, 0.95, 0.3), (0.5, 1.0, 0.9), (1.0, 0.8, 0.4), (0.8, 1.0, 0.5)][k]
        for step in range(4000):
            gx = (sample(phi, x + 0.05, y) - sample(phi, x - 0.05, y)) / 0.1
            gy = (sample(phi, x, y + 0.05) - sample(phi, x, y - 0.05)) / 0.1
            vx += gx * 0.01
            vy += gy * 0.01 - 0.004
            x += vx * 0.01
            y += vy * 0.01
            if y > 9.4:
                vy = -abs(vy)
            if x <= -9.9 or x >= 9.9:
                vx = -vx
            if y <= 0.5 and x >= 3:
                break
            if step % 12 == 0:
                cx, cy = to_canvas(x, y)
                disk(cx, cy, SS * 0.55, colour)

    # Down-sample and write an RGB PNG.
    rows = []
    for y in range(H):
        row = bytearray([0])
        for x in range(W):
            acc = [0.0, 0.0, 0.0]
            for sy in range(SS):
                for sx in range(SS):
                    p = img[y * SS + sy][x * SS + sx]
                    for c in range(3):
                        acc[c] += p[c]
            row.extend(min(255, int(round(a / (SS * SS) * 255))) for a in acc)
        rows.append(bytes(row))

    def chunk(kind, data):
        return (struct.pack(">I", len(data)) + kind + data
                + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF))

    png = (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", W, H, 8, 2, 0, 0, 0))
           + chunk(b"IDAT", zlib.compress(b"".join(rows), 9)) + chunk(b"IEND", b""))
    with open(path, "wb") as f:
        f.write(png)


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else "about.png")
