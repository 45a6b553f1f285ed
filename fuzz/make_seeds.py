#!/usr/bin/env python3
"""Writes the seed corpora under fuzz/corpus/<target>/ from the cases of the
tests: interpreter and escape streams, Telnet negotiations, transfer packet
sequences and refused names, typed command lines, settings files and host
lines. Run from anywhere; it replaces the seed files it writes and leaves
other files alone."""

import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))


def write(target, name, data):
    folder = os.path.join(HERE, "corpus", target)
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, name), "wb") as f:
        f.write(data)


def burst_input(stream, rows=25, options=0, cuts=()):
    """The receive-path header (rows, options, cut offsets), then the stream."""
    header = bytes([rows, options, len(cuts)]) + b"".join(struct.pack("<H", c) for c in cuts)
    return header + stream


ENQ, STX, ETB, SUB = b"\x05", b"\x02", b"\x17", b"\x1a"


def packet(command, data=b""):
    return ENQ + STX + command + data + ETB


K78, K79 = b"a" * 78, b"a" * 79

# The interpreter's and escape sequences' cases.
STREAMS = {
    "wrap80": b"b" * 80 + b"\r\n",
    "lead_at_79": K79 + b"\x83\x41z",
    "pair_from_78": K78 + b"\x83\x8dz",
    "pair_after_move": K78 + b"\x83\x1b[D\x1b[C\x8dz",
    "abandoned_escape_pair": b"\x1b[78C\x83\x1b\x37\x8d",
    "overlong_escape_pair": b"\x1b[78C\x83\x1b[123456789012345H\x8d",
    "held_then_crlf": K79 + b"\x83\r\nq",
    "held_then_cr": K79 + b"\x88\r\x41",
    "tt_request": b"\xff\xfa\x18\x01\xff\xf0ok",
    "iac_do": b"\xff\xfd\x18ok",
    "iac_will_echo": b"\xff\xfb\x01",
    "iac_iac": b"\xff\xffz",
    "other_subneg": b"\xff\xfa\x1f\x01\xff\xf0",
    "se_outside": b"\xf0\x18\xfa\xfd",
    "control_ends_command": b"\xff\rA",
    "tab_nul": b"\t\x00x",
    "backspace": b"ab\b\bc\b\b",
    "bell": b"a\x07b",
    "escape_swallows": b"\x1b\x37x",
    "cr_inside_escape": b"abc\x1b[1\r0H!",
    "iac_inside_escape": b"\x1b[2\xff\xfd\x01;5H!",
    "cursor_moves": b"\x1b[H\x1b[10;20H\x1b[99;999f\x1b[0;0H\x1b[;5H\x1b[5A\x1b[A\x1b[0A\x1b[60B\x1b[3C\x1b[2D",
    "erases": b"line1\r\nline2\r\n\x1b[2J\x1b[10;20Hx\x1b[5A\x1b[K\x1b[1J\x1b[J\x1b[1K\x1b[31m",
    "private_mode": b"\x1b[?25hHello",
    "fifteen_digits": b"\x1b[123456789012345H",
    "history_250": b"".join(b"line %d\r\n" % i for i in range(1, 251)) + b"now",
    "shift_jis": b"\x83\x8d\x83\x7b\x83\x62\x83\x67" * 20 + b"\r\n",
    "mixed": b"\t\x00a\b\b\bb\x07\x1b[99;999f\x83\x8d\x83\r\n\x88\x9f" + b"w" * 100,
}

SAVE = packet(b"B", b"prog.as") + packet(b"D", b"10 PRINT\r\n") + packet(b"D", b"b" * 700) + packet(b"E")
LOAD = packet(b"A", b"big.pg") + packet(b"C") * 45 + packet(b"E")
PACKETS = {
    "save": SAVE,
    "load": LOAD,
    "load_exact_chunk": packet(b"A", b"exact.as") + packet(b"C") * 18 + packet(b"E"),
    "load_empty": packet(b"A", b"empty.as") + packet(b"C") * 3 + packet(b"E"),
    "load_nul": packet(b"A", b"nul.as") + packet(b"C") * 2 + packet(b"E"),
    "load_missing": packet(b"A", b"missing.as") + packet(b"C") + packet(b"E"),
    "load_folder": packet(b"A", b"sub") + packet(b"C"),
    "load_fifo": packet(b"A", b"pipe.p") + packet(b"C") * 2 + packet(b"E"),
    "save_no_extension": packet(b"B", b"noext") + packet(b"D", b"x") + packet(b"E"),
    "save_code_page_932": packet(b"B", b"\x83\x8d.as") + packet(b"D", b"ro") + packet(b"E"),
    "delete": packet(b"B", b"new.as") + packet(b"E") + packet(b"F", b"new.as"),
    "delete_open_file": packet(b"B", b"prog.as") + packet(b"D", b"x") + packet(b"F", b"prog.as") + packet(b"E"),
    "c_storm_on_write": packet(b"B", b"w.as") + packet(b"D", b"abc") + packet(b"C") * 20 + packet(b"E"),
    "faults": b"\x05xAB\x05\x1aAB" + packet(b"Z", b"junk") + b"ok",
    "no_file_open": packet(b"C") + packet(b"E") + packet(b"D", b"x") + packet(b"D"),
    "enq_enq": ENQ + packet(b"E"),
    "enq_flood": ENQ * 3000 + STX + b"E" + ETB + b"after",
    "iac_in_packet": packet(b"Z", b"\xff\xfd\x18") + b"ok",
    "escaping_names": b"".join(packet(c, n) for c in (b"B", b"A", b"F") for n in (
        b"../outside.as", b"/etc/x", b"a/b", b"..", b".", b"", b"x" * 300, b"\x83/x", b"a\x00b",
        b"a\x01b", b"..\\outside.as", b"\x83\\x.as", b"sub/../../x")),
    "long_name": packet(b"B", b"n" * 5000),
    "long_d": packet(b"B", b"long.as") + packet(b"D", b"d" * 9000) + packet(b"E"),
    "two_failing_d": packet(b"B", b"sub/x.as") + packet(b"D", b"x") + packet(b"D", b"y") + packet(b"E"),
}


def receive_seeds():
    for name, stream in STREAMS.items():
        write("receive_fuzz", name, burst_input(stream))
    for name, stream in PACKETS.items():
        write("receive_fuzz", "packets_" + name, burst_input(stream, options=2))
    # The same transfers cut inside their packets, in few rows, with every option.
    write("receive_fuzz", "save_cut", burst_input(SAVE, rows=3, cuts=(1, 2, 3, 9, 14, 30, 200)))
    write("receive_fuzz", "load_cut", burst_input(LOAD, rows=0, options=1 | 2, cuts=(3, 11, 12, 40)))
    write("receive_fuzz", "faults_reentry", burst_input(PACKETS["faults"] + b"more", options=1 | 4, cuts=(3, 8)))
    write("receive_fuzz", "short_sends", burst_input(b"\xff\xfa\x18\x01\xff\xf0" + SAVE, options=8))
    write("receive_fuzz", "rows_50", burst_input(STREAMS["history_250"], rows=50, options=2))


def split_seeds():
    for name, stream in STREAMS.items():
        cuts = tuple(range(1, len(stream), max(1, len(stream) // 7)))[:40]
        write("split_fuzz", name, burst_input(stream, rows=name.__len__() % 51, cuts=cuts))


def iac(verb, option):
    return bytes([0xFF, verb, option])


def telnet_seeds():
    will, wont, do, dont = (lambda o: iac(0xFB, o)), (lambda o: iac(0xFC, o)), (lambda o: iac(0xFD, o)), (lambda o: iac(0xFE, o))
    cases = {
        "server_opening": will(37) + will(38) + do(24) + do(32) + do(35) + do(39) + do(36),
        "tt_among_options": do(24) + b"\xff\xfa\x18\x01\xff\xf0" + do(32),
        "after_the_type": will(3) + do(1) + do(34) + do(31) + will(5) + do(33) + will(1) + do(6) + do(0) + b"vm login: ",
        "no_answer_twice": will(1) + will(1) + do(32) + do(32) + wont(1) + wont(1) + will(1) + b"ok",
        "refusals": wont(5) + dont(24) + dont(1) + do(24) + will(31) + wont(31) + b"ok",
        "option_of_any_value": will(0xFF) + do(0xFF) + do(0x05) + will(0x0D) + dont(0x1B) + wont(0x0A) + b"x",
        "without_option": b"a\xff\xf1b\xff\xf2\xff\xf3\xff\xf4\xff\xf5\xff\xf6\xff\xf7\xff\xf8\xff\xf9c",
        "repeated_tt": b"\xff\xfa\x18\x01\xff\xf0" * 5,
        "flip_flop": (will(1) + wont(1)) * 6 + (do(3) + dont(3)) * 3,
    }
    for name, stream in cases.items():
        write("telnet_fuzz", name, burst_input(stream))
        write("telnet_fuzz", name + "_bytewise", burst_input(stream, cuts=tuple(range(1, min(len(stream), 120)))))


def intercept_seeds():
    lines = [
        b"sa /home/op/robot/prog1", b"LOAD prog1.as", b"load", b"save/a /x/p.as", b"zbsave /z/data.dat 1 2",
        b"save /z/p.as 1 2", b"save /z/p.as=prog1 prog2", b"save /x /z/p", b"s prog", b"saves prog", b"here",
        b"          ", b"save /home/op/robot/", b"fdi", b"fdel /a/b", b"format a:", b"fdel one two", b"fdel =x",
        b"SAVE /Z/P.AS", b"  sa   robot/prog1  ", b"sa ./prog1", b"save /a", b"save /z/p /y/q",
        b"zbsave /z/d 1 /k 2", b"sa ~/robot/prog1", b"sa ~prog1", b"sa prog1\nsa /other/x",
        b"sa /d/abcdefghijklmnop", b"sa p.abcdefghijklmno", b"sa p" + b" " * 74 + b"Z", b"sa " + b"q" * 200,
        b"sa \x83\\x\x83\\p.as", b"vsavepro /d/p", b"zsrvdl x", b"fdirectory",
    ]
    for i, line in enumerate(lines):
        echo = b"\x18" + line + b"\r\n>" if i % 2 else b"noise\x80\xff" + line + b"\r\n>"
        write("intercept_fuzz", "line_%02d" % i, line + b"\x00" + echo)


def name(text, table_index=None):
    if table_index is not None:
        return bytes([0x80 | table_index])
    return bytes([len(text)]) + text


def value(text=None, awkward=None):
    if awkward is not None:
        return bytes([0xF0 + awkward])
    return bytes([len(text)]) + text


def settings_seeds():
    files = {
        "windows_made": b"; VostaTCP settings\r\n[Settings]\r\nWindowPos=0,1,-1,-1,-1,-1,165,85,1029,715\r\n"
                        b"IPAddress = 192.168.0.10 \r\nIPName=\"  ROBOT 1  \"\r\nPortNo=23\r\nIPAddress(0)=10.0.0.1\r\n"
                        b"IPName(0)=\x83\x8d\x83\x7b\x83\x62\x83\x67\r\nUnknownKey=kept\r\nLanguage=0\r\nPort=COM2\r\n\r\n"
                        b"[Font]\r\nHeight=-16\r\nFaceName='Terminal'\r\n",
        "hand_edited": b"[settings]\nport = com2\nLanguage=2\n[Settings]\nPort=COM3\n[Font]\nHeight=0\nWeight=700\n",
        "values": b"[S]\r\nK=  COM2  \r\nQ=\"COM2\"\r\nR='x y'\r\nP=\" padded \"\r\nE=\"\"\r\nH=\"abc'\r\n"
                  b"J=ab\x82\xa0z\r\nN=-99999999999\r\nX=55zz\r\n",
        "duplicates": b"[Settings]\r\nPort=COM1\r\n[Font]\r\nHeight=-12\r\n[SETTINGS]\r\nport=COM4\r\nLanguage=0\r\n",
        "odd_lines": b"key=before any section\r\n[Broken\r\n[Settings] trailing\r\n;Port=COM2\r\nPort\r\n"
                     b"[\x81]]\r\nk=v\r\n[Font]\r\nHeight=12\r\nItalic=300\r\nFaceName=\"\" a \"\"",
        "empty": b"",
        "window_pos": b"[Settings]\r\nWindowPos=2,3,-1,-1,-1,-1,10,20,410,320,99\r\n",
        "window_pos_nine": b"[Settings]\r\nWindowPos=0,1,-1,-1,-1,-1,10,20,410\r\n",
    }
    for fname, content in files.items():
        write("settings_fuzz", "program_" + fname, b"\x01" + content)
        ops = b"".join([
            b"\x01" + name(b"", 0) + name(b"", 1) + value(b"COM3"),
            b"\x01" + name(b"", 1) + name(b"", 6) + value(awkward=2),
            b"\x01" + name(b"Other") + name(b"k") + value(b"v"),
            b"\x01" + name(b"", 0) + name(b"", 3) + value(awkward=4),
            b"\x00" + name(b"", 0) + name(b"", 1) + value(b"dflt"),
            b"\x02" + name(b"", 1) + name(b"", 6) + value(b""),
            b"\x01" + name(b"S") + name(b"K") + value(b"a\r\nInjected=1"),
            b"\x01" + name(b"S ]") + name(b"K") + value(b"x"),
            b"\x01" + name(b"S\x81") + name(b"=K") + value(b"x"),
        ])
        write("settings_fuzz", "ini_" + fname, b"\x00" + struct.pack("<H", len(content)) + content + ops)


def hostline_seeds():
    entries = [
        (0, b"192.168.0.10", b"ROBOT1"), (1, b"", b"EMPTY"), (2, b" 10.0.0.9", b"LEADING_SPACE"),
        (3, b"10.0.0.5", b"FIRST"), (9, b"10.0.0.5", b"LAST"), (11, b"10.0.0.50", b"PREFIX ONLY"),
        (12, b"a:b", b"x:y"), (13, b"1.2.3.4", b"\x83\x8d" * 19), (255, b"10.0.0.3", b"\x95\\\x8e\xa6\x82h\x82o"),
    ]
    values = b"".join(bytes([slot]) + a + b"\x00" + n + b"\x00" for slot, a, n in entries)
    write("hostline_fuzz", "settings_values", b"\x01" + values)
    lines = {
        "plain": b"192.168.0.10    : ROBOT1",
        "space_in_name": b"10.0.0.1    : ROBOT A",
        "later_colons": b"a b    : x:y",
        "no_colon": b"10.0.0.2 X",
        "shift_jis_name": b"10.0.0.3    : \x95\\\x8e\xa6\x82h\x82o",
        "cut_at_40": b"1.2.3.4    : " + b"N" * 40,
        "pair_across_the_end": b"a" * 38 + b"\x83\x8db",
        "entry": b"10.0.0.7\x00CELL7",
        "kana": b"\xb7" * 50,
    }
    for fname, line in lines.items():
        write("hostline_fuzz", fname, line)


if __name__ == "__main__":
    receive_seeds()
    split_seeds()
    telnet_seeds()
    intercept_seeds()
    settings_seeds()
    hostline_seeds()
