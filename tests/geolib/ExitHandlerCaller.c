/* A caller that calls the library from its exit handler, registered before its first library
   call, as a program saving its last results as it ends would. An earlier handler says when it
   runs, after the library's.
     geo_exit_caller call    the handler asks again what main asked
     geo_exit_caller fatal   the handler asks again, then meets a fatal error */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "tavu32d.h"

static int fatalInHandler;

/* The administration at the centre of the first island, and the points of the second island's
   line, read from the point file. */
static void ask(const char* who)
{
    float lon = 0.1f, lat = 0.1f, points[2 * 100];
    char symbol[3];
    GEOPLC(&lon, &lat, symbol);
    int16_t unit = 1;
    int32_t capacity = 100, lineId = 1000101, count = 0, found = 0;
    GEOLIN(&unit, points, &capacity, &lineId, &count, &found);
    printf("%s: %.3s, line %d %s with %d points\n", who, symbol, (int)lineId, found ? "found" : "missing", (int)count);
}

static void lastCalls(void)
{
    ask("exit handler");
    if (fatalInHandler) {
        int32_t kind = 3, dist = 0; /* neither a circle nor a window */
        float place[4] = {0, 0, 0, 0};
        GEOMAP(&kind, place, &dist);
        printf("the handler went on after a fatal error\n");
    }
}

static void earlierHandler(void)
{
    printf("the earlier handler ran\n");
}

int main(int argc, char* argv[])
{
    if (argc != 2 || (strcmp(argv[1], "call") != 0 && strcmp(argv[1], "fatal") != 0)) {
        fprintf(stderr, "usage: %s call|fatal\n", argv[0]);
        return 2;
    }
    fatalInHandler = strcmp(argv[1], "fatal") == 0;
    atexit(earlierHandler);
    atexit(lastCalls);
    int32_t unit = 20;
    WDBUNIT(&unit);
    ask("main");
    return 0;
}
