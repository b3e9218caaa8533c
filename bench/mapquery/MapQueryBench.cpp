// ClickObject of a tiled vector map whose one block holds a layer of 100,000 areas (a grid of
// 316 × 317 squares of 10 integer units): the hit test walks every record of the layer, tests the
// bounds, the rings of the areas under the point, and highlights the winner. After the timed clicks
// one more must hit the square that holds the point.
#include "maplib/core/CGeoOrrel.h"

#include "tests/maplib/core/OrrelMap.h"

#include <benchmark/benchmark.h>

namespace {

using namespace blockimage;
using namespace orrelmap;

constexpr int Areas = 100000;
constexpr int Columns = 316;

void BM_ClickObject(benchmark::State& state)
{
    MapFolder folder;
    std::vector<Bytes> objects;
    objects.reserve(Areas);
    for (int i = 0; i < Areas; ++i) {
        const std::int32_t x = 10 * (i % Columns), y = 10 * (i / Columns);
        objects.push_back(Shape(XLAYER_AREA, static_cast<std::uint32_t>(i), {{{x, y}, {x, y + 9}, {x + 9, y + 9}, {x + 9, y}}}));
    }
    const Bytes block = Block({{1, XLAYER_AREA, objects}});
    const std::int32_t extent = 10 * Columns;
    const std::string index = folder.WriteMap({block}, {{0, 0, extent, extent}}, {0, 0, extent, extent});
    CGeoOrrel map;
    if (map.AllLoadToMem(index, 0) == 0) {
        state.SkipWithError("the map did not open");
        return;
    }
    MapView v(0.2, extent / 200.0, extent / 200.0);
    SetLayers(v.layers, {LayerRecord(XLAYER_AREA, 1)});
    v.Begin();
    POINT p{extent / 2 + 3, extent / 2 + 3};
    for (auto _ : state) {
        std::uint32_t id = 0xFFFFFFFF, out = 0;
        benchmark::DoNotOptimize(map.ClickObject(v.canvas.dc.get(), &v.view, id, p, &out));
        benchmark::DoNotOptimize(out);
    }
    // The hit is the one square holding the point: the grid's own arithmetic names it.
    std::uint32_t id = 0xFFFFFFFF, hit = 0xFFFFFFFF;
    const auto expected = static_cast<std::uint32_t>((p.y / 10) * Columns + p.x / 10);
    if (map.ClickObject(v.canvas.dc.get(), &v.view, id, p, &hit) != 1 || hit != expected)
        state.SkipWithError("the click did not hit the square under the point");
    state.counters["hit"] = hit;
    state.counters["areas"] = Areas;
}
BENCHMARK(BM_ClickObject)->Unit(benchmark::kMillisecond);

}  // namespace

