#!/usr/bin/python3
"""The engine's CPU in a real IBus session, beside IBus's own xkb engine.

One private session (tests/ibus/ibus_session.py: Xvfb, ibus-daemon, the
engine of the build tree and IBus's ibus-engine-simple), one GTK 3 entry,
and the same paragraph of prose (KEYS keys, Return last) typed with xdotool
through each engine in turn, ROUNDS times each, alternating. It prints the CPU time that all threads of each
engine's process spent per 1,000 keys (the median round; from schedstat)
and the ratio.
Run it in a session bus of its own:
    bash tests/ibus/run_ibus_e2e.sh ../../bench/ibus_cpu.py build/default [ROUNDS [KEYS]]
"""
import os
import statistics
import subprocess
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'tests', 'ibus'))
from ibus_session import HERE, Session, read, wait_for  # noqa: E402

PROSE = ('Bugun havo yaxshi, hamma xursand. Oʻqituvchi xonaga kirdi va bolalarga xat yozishni aytdi. '
         'Xato qilgan bola hijolat boʻldi, lekin hech kim kulmadi. ')
ENGINES = [('lumvarda', 'lumvarda-ibus'), ('xkb:us::eng', 'ibus-engine-sim')]


def engine_cpu(session, name):
    """Nanoseconds on a CPU of all threads of the engine process that ibus-daemon started."""
    daemon = session.processes[0].pid
    for entry in os.listdir('/proc'):
        try:
            with open('/proc/%s/stat' % entry, encoding='utf-8') as stat:
                parent = int(stat.read().rsplit(')', 1)[1].split()[1])
            with open('/proc/%s/comm' % entry, encoding='utf-8') as comm:
                command = comm.read().strip()
            if command != name or parent != daemon:
                continue
            total = 0
            for task in os.listdir('/proc/%s/task' % entry):
                with open('/proc/%s/task/%s/schedstat' % (entry, task), encoding='utf-8') as schedstat:
                    total += int(schedstat.read().split()[0])
            return total
        except (OSError, ValueError):
            continue
    raise AssertionError('no process ' + name)


def main():
    build = sys.argv[1]
    rounds = int(sys.argv[2]) if len(sys.argv) > 2 else 5
    keys = int(sys.argv[3]) if len(sys.argv) > 3 else 2000
    session = Session(build, ['/usr/share/ibus/component'])
    try:
        path = os.path.join(session.home, 'bench.txt')
        session.start([sys.executable, os.path.join(HERE, 'gtk_client.py'), '3', 'lumvarda-bench', path])
        wait_for(lambda: subprocess.run(['xdotool', 'search', '--onlyvisible', '--name', '^lumvarda-bench$',
                                         'windowactivate', '--sync'], env=session.env,
                                        stderr=subprocess.DEVNULL).returncode == 0, 'the entry', timeout=30)
        # One paragraph: the entry holds it all as it grows, as a message field or a form does.
        text = (PROSE * (keys // len(PROSE) + 1))[:keys - 1]
        ticks = {name: [] for name, _ in ENGINES}  # nanoseconds per round
        for round_ in range(rounds + 1):
            for name, process in ENGINES:
                session.output(['ibus', 'engine', name])
                wait_for(lambda: session.output(['ibus', 'engine']).strip() == name.encode(), 'engine ' + name)
                # Return empties the entry (its text goes to the file's transcript).
                session.type(['x', ('Return',)], delay=20)
                before_lines = read(path).count('\n')
                wait_for(lambda: read(path).count('\n') == before_lines and read(path).endswith('\n'), 'an empty entry')
                start = engine_cpu(session, process)
                session.type([text, ('Return',)], delay=12)
                wait_for(lambda: read(path).count('\n') > before_lines, 'the paragraph', timeout=120)
                if round_ > 0:  # the first round warms both engines up
                    ticks[name].append(engine_cpu(session, process) - start)
        per_thousand = {name: statistics.median(t) / 1e6 * 1000 / (len(text) + 1) for name, t in ticks.items()}
        for name, _ in ENGINES:
            rounds_ms = ', '.join('%.0f' % (t / 1e6) for t in ticks[name])
            print('%-12s %6.1f ms CPU per 1,000 keys (each round of %d keys: %s ms)'
                  % (name, per_thousand[name], len(text) + 1, rounds_ms))
        print('ratio        %6.2f' % (per_thousand['lumvarda'] / per_thousand['xkb:us::eng']))
    finally:
        session.close()


if __name__ == '__main__':
    main()
