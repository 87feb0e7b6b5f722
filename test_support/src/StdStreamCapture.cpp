/*
 * Sends a standard descriptor into an unlinked temporary file, then restores it and reads back
 * what was written.
 */
#include "StdStreamCapture.h"

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <unistd.h>

StdStreamCapture::StdStreamCapture(int fd) : fd(fd)
{
    char name[] = "/tmp/streamcaptureXXXXXX";
    tempFd = mkstemp(name);
    // If mkstemp fails, savedFd stays -1, so nothing is redirected and finish returns empty text.
    if (tempFd < 0)
        return;
    // The file is unlinked at once, so it disappears when its descriptor closes.
    unlink(name);
    // Buffered output is flushed first, so earlier writes reach the real stream and not the
    // capture.
    std::cout.flush();
    std::cerr.flush();
    fflush(nullptr);
    savedFd = dup(fd);
    dup2(tempFd, fd);
}

StdStreamCapture::~StdStreamCapture()
{
    finish();
}

std::string StdStreamCapture::finish()
{
    if (savedFd < 0)
        return text;
    std::cout.flush();
    std::cerr.flush();
    fflush(nullptr);
    dup2(savedFd, fd);
    close(savedFd);
    savedFd = -1;
    // The file is rewound, because writes left its offset at the end.
    lseek(tempFd, 0, SEEK_SET);
    char buf[4096];
    ssize_t n;
    while ((n = read(tempFd, buf, sizeof buf)) > 0)
        text.append(buf, static_cast<size_t>(n));
    close(tempFd);
    tempFd = -1;
    return text;
}
