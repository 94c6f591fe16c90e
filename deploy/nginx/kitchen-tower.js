// Answers the game's configuration requests from the studio's folder: the channel named in the
// form's "channel" field picks a folder, and a channel without its own file gets default/'s.

import fs from 'fs';
import qs from 'querystring';

const DEFAULT_CHANNEL = 'default';
// A channel names a folder: letters, digits, '_', '-' and '.', never a path.
const CHANNEL_PATTERN = /^[A-Za-z0-9_.-]{1,64}$/;
// The game refuses a larger configuration anyway.
const MAX_FILE_BYTES = 64 * 1024;

function channelOf(r) {
    const form = qs.parse(r.requestText || '');
    const channel = form.channel;
    if (typeof channel !== 'string' || !CHANNEL_PATTERN.test(channel) || /^\.+$/.test(channel)) {
        return DEFAULT_CHANNEL;
    }
    return channel;
}

function readIfThere(path) {
    try {
        if (fs.statSync(path).size > MAX_FILE_BYTES) {
            return null;
        }
        return fs.readFileSync(path, 'utf8');
    } catch (e) {
        return null;
    }
}

function answer(r, fileName) {
    const folder = r.variables.kt_config_dir;
    const channel = channelOf(r);
    let text = readIfThere(`${folder}/${channel}/${fileName}`);
    if (text === null && channel !== DEFAULT_CHANNEL) {
        text = readIfThere(`${folder}/${DEFAULT_CHANNEL}/${fileName}`);
    }
    if (text === null) {
        r.return(404);
        return;
    }
    r.headersOut['Content-Type'] = 'application/json';
    r.return(200, text);
}

function gbConfig(r) {
    answer(r, 'gbcfg.json');
}

function adConfig(r) {
    answer(r, 'adcfg.json');
}

export default { gbConfig, adConfig };
